#pragma once
// Which widget a finger is on. The UI takes touches at the input moment of
// a frame, before any component's Update: a press on an interactable
// widget goes to that widget, and the game asks here whether to ignore it.

#include "platform/math.h"

namespace ka {

class Graphic;

class EventSystem {
public:
    /// Whether finger `fingerId` (the mouse is finger 0) is over a widget
    /// that blocks touches, or is holding a press a widget took.
    static bool IsPointerOverGameObject(int fingerId);
    /// The same for finger 0.
    static bool IsPointerOverGameObject() { return IsPointerOverGameObject(0); }
    /// The topmost widget that blocks touches at a screen point (pixels,
    /// origin bottom left); nullptr over the game.
    static Graphic* Raycast(Vector2 screen);
};

} // namespace ka
