#pragma once
// Small builders for scene wiring that lays out widgets in code.

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

namespace ka {

class UIAnimator;

/// A widget of type T on a new child of `parent`, anchored at one point.
template <class T>
T& Widget(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject& go = GameObject::Create(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go.AddComponent<T>();
}

/// White bold text with the game's dark outline; touches pass through it.
Text& Label(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
            std::string text, int fontSize);

/// A new screen-space canvas at the root of the active scene.
Transform& NewCanvas(const char* name);

/// An image of `shape` in `colour`; icons let touches through, shapes
/// that are buttons or backgrounds do not.
UIImage& Shape(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
               SpriteShape shape, Color colour);

/// An empty rectangle over the whole of `parent`, for grouping.
GameObject& Group(const char* name, Transform& parent);

/// An empty rectangle over the part of the screen a screen's controls use:
/// inside the notch's safe area and clear of the adverts' strips, following
/// them as a banner comes, moves or goes.
GameObject& Frame(const char* name, Transform& parent);

/// An image over the whole of `parent`; it catches every touch on it.
UIImage& Cover(const char* name, Transform& parent, Color colour);

/// A click on the object's button (added when missing) calls `method` of
/// `target` by name, after the calls added before it.
Button& CallOnClick(GameObject& object, Component& target, const char* method);
Button& CallOnClick(GameObject& object, Component& target, const char* method, int32_t argument);

/// Grows the object from `from` times its size to full size with a little
/// overshoot each time it is shown; on unscaled time, so a panel that
/// freezes the game still opens.
UIAnimator& PopIn(GameObject& object, float from, float seconds = 0.3f);

/// Slides the object's anchored y from `fromY` to `toY` each time it is
/// shown, on unscaled time.
UIAnimator& SlideInY(GameObject& object, float fromY, float toY, float seconds = 0.35f);

} // namespace ka
