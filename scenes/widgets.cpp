/*
 * Builds the two basic parts of a screen laid out in code: a root canvas, and a styled text label
 * placed through the Widget template.
 */
#include "scenes/widgets.h"

namespace ka {

Text& Label(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
            std::string text, int fontSize) {
    Text& t = Widget<Text>(name, parent, anchor, pos, size);
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = Color::White();
    t.bold = true;
    t.outlineWidth = 2;
    t.outlineColor = Color::Hex(0x2b2d42);
    // Text laid over a button must not take the button's touches.
    t.raycastTarget = false;
    return t;
}

Transform& NewCanvas(const char* name) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>();
    return go.GetTransform();
}

} // namespace ka
