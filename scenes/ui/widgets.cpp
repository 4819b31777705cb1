/*
 * Builds the common parts of screens laid out in code: canvases, labels, shapes, full-size groups,
 * click calls and opening animations. The builders rest on each other: Label and Shape on Widget,
 * Frame and Cover on Group, and both CallOnClick forms on AddCall.
 */
#include "scenes/ui/widgets.h"

#include "player/ui_animator.h"

namespace ka {
namespace {

// Reuses the object's button so that several calls can hang on one click. Nothing filters
// duplicates: adding the same call twice makes it run twice per click.
Button& AddCall(GameObject& object, UiCall call) {
    Button* button = object.GetComponent<Button>();
    if (!button) button = &object.AddComponent<Button>();
    button->onClick.push_back(std::move(call));
    return *button;
}

} // namespace

Text& Label(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
            std::string text, int fontSize) {
    Text& t = Widget<Text>(name, parent, anchor, pos, size);
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = Color::White();
    t.bold = true;
    t.outlineWidth = 2;
    t.outlineColor = Color::Hex(0x2b2d42);
    t.raycastTarget = false;
    return t;
}

Transform& NewCanvas(const char* name) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>();
    return go.GetTransform();
}

UIImage& Shape(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
               SpriteShape shape, Color colour) {
    UIImage& image = Widget<UIImage>(name, parent, anchor, pos, size);
    image.sprite = shape;
    image.color = colour;
    return image;
}

GameObject& Group(const char* name, Transform& parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.AddComponent<RectTransform>().Stretch();
    return go;
}

GameObject& Frame(const char* name, Transform& parent) {
    GameObject& go = Group(name, parent);
    // This is the one difference from Group: the rectangle follows the area for controls instead
    // of the whole parent. A background belongs in a Cover, with a Frame inside it for the text
    // and buttons.
    go.GetComponent<RectTransform>()->fit = ScreenFit::UiArea;
    return go;
}

UIImage& Cover(const char* name, Transform& parent, Color colour) {
    UIImage& image = Group(name, parent).AddComponent<UIImage>();
    image.color = colour;
    return image;
}

Button& CallOnClick(GameObject& object, Component& target, const char* method) {
    UiCall call;
    call.target = &target;
    call.method = method;
    return AddCall(object, std::move(call));
}

Button& CallOnClick(GameObject& object, Component& target, const char* method, int32_t argument) {
    UiCall call;
    call.target = &target;
    call.method = method;
    // Marks the call as carrying a number; the value alone would not tell it from a call without
    // an argument.
    call.argument = UiCallArg::Int;
    call.intArgument = argument;
    return AddCall(object, std::move(call));
}

UIAnimator& PopIn(GameObject& object, float from, float seconds) {
    // Adds a new animator each time, so PopIn and SlideInY on one object give it two, each with
    // its own settings.
    auto& pop = object.AddComponent<UIAnimator>();
    pop.isImage = false;
    pop.ScaleXY = true;
    pop.StartScale = from;
    pop.EndScale = 1;
    // OutBack runs past the end value and settles back: from 0.8 the object grows slightly beyond
    // 1, then returns to it.
    pop.ScaleEase = Ease::OutBack;
    pop.ScaleTime = seconds;
    return pop;
}

UIAnimator& SlideInY(GameObject& object, float fromY, float toY, float seconds) {
    auto& slide = object.AddComponent<UIAnimator>();
    slide.isImage = false;
    slide.MoveInY = true;
    slide.StartY = fromY;
    slide.EndY = toY;
    slide.YEasy = Ease::OutBack;
    slide.time = seconds;
    return slide;
}

} // namespace ka
