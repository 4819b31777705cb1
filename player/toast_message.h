#pragma once
// Short text messages near the top or bottom of the screen that remove
// themselves after one to three seconds. Each message is a copy of the
// template "ToastMessagePrefab", whose first child is the box and whose
// box's first child's first child holds the label.

#include <string>

namespace ka {

class GameObject;
class RectTransform;

class ToastMessage {
public:
    enum class Position { top = 0, bottom = 1 };
    enum class Time { threeSecond = 0, twoSecond = 1, oneSecond = 2 };

    ToastMessage() = delete;

    /// At the bottom, for 1 s.
    static void ShowMessage(const std::string& message);
    /// At the bottom, for `Time` seconds of scaled time.
    static void ShowMessage(const std::string& message, float Time);
    static void ShowMessage(const std::string& message, Position position, Time time);

    static void SetPosition(RectTransform& box, Position position);
    static void RemoveClone(GameObject& clone, Time time);
    static void RemoveClone(GameObject& clone, float seconds);

private:
    /// The template's box and label set for `message`, then copied to the
    /// scene root; nullptr when the template is missing.
    static GameObject* ShowCopy(const std::string& message, Position position);
};

} // namespace ka
