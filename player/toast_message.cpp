/*
 * Shows a message by writing its text and place into the loaded template, copying that, and
 * scheduling the copy's destruction. The ShowMessage overloads differ in how place and lifetime
 * are given; they lead to ShowCopy and, if it returns a copy, to RemoveClone.
 */
#include "player/toast_message.h"

#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/ui.h"

namespace ka {

void ToastMessage::ShowMessage(const std::string& message) {
    ShowMessage(message, 1.0f);
}

// The parameter hides the enum Time here; being a float, it selects the RemoveClone overload that
// takes seconds.
void ToastMessage::ShowMessage(const std::string& message, float Time) {
    if (GameObject* clone = ShowCopy(message, Position::bottom)) RemoveClone(*clone, Time);
}

void ToastMessage::ShowMessage(const std::string& message, Position position, Time time) {
    if (GameObject* clone = ShowCopy(message, position)) RemoveClone(*clone, time);
}

GameObject* ToastMessage::ShowCopy(const std::string& message, Position position) {
    GameObject* prefab = Prefabs::Get("ToastMessagePrefab");
    Transform* box = prefab && prefab->GetTransform().ChildCount() > 0
                         ? prefab->GetTransform().GetChild(0)
                         : nullptr;
    Transform* holder = box && box->ChildCount() > 0 ? box->GetChild(0) : nullptr;
    Text* label = holder && holder->ChildCount() > 0
                      ? holder->GetChild(0)->GetGameObject().GetComponent<Text>()
                      : nullptr;
    RectTransform* rect = box ? box->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // Tested before anything is written, so an incomplete template stays unchanged.
    if (!label || !rect) {
        Log::Error("ui", "ToastMessagePrefab is not loaded or lacks its box and label; \"" +
                             message + "\" not shown");
        return nullptr;
    }
    // The template keeps the last text and place; each copy shows what it
    // had when it was copied.
    label->text = message;
    SetPosition(*rect, position);
    return &Instantiate(*prefab);
}

void ToastMessage::SetPosition(RectTransform& box, Position position) {
    if (position == Position::top) {
        // Both anchors sit at the middle of the top edge, so -100 moves the box down into the
        // screen; from the bottom edge, +100 moves it up.
        box.anchorMin = box.anchorMax = {0.5f, 1};
        box.anchoredPosition = {0.5f, -100};
    } else {
        box.anchorMin = box.anchorMax = {0.5f, 0};
        box.anchoredPosition = {0.5f, 100};
    }
}

void ToastMessage::RemoveClone(GameObject& clone, Time time) {
    // The enum values are not seconds: oneSecond has the value 2, so a cast would give the wrong
    // lifetime. The default covers threeSecond.
    switch (time) {
    case Time::twoSecond:
        RemoveClone(clone, 2.0f);
        return;
    case Time::oneSecond:
        RemoveClone(clone, 1.0f);
        return;
    default:
        RemoveClone(clone, 3.0f);
        return;
    }
}

void ToastMessage::RemoveClone(GameObject& clone, float seconds) {
    Destroy(clone, seconds);
}

} // namespace ka
