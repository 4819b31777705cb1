#pragma once
// Small builders for scene wiring that lays out widgets in code.

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

namespace ka {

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

} // namespace ka
