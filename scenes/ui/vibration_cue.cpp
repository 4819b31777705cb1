/*
 * Shows a shaking phone icon for as long as a vibrator call would last. Build makes the hidden
 * icon, Show reveals it and sets the end time m_until, and Update shakes it until then and hides
 * it again. A negative m_until means that nothing is showing.
 */
#include "scenes/ui/vibration_cue.h"

#include "platform/scene.h"
#include "scenes/ui/widgets.h"
#include "services/desktop/desktop_android_host.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ka {
namespace {

// A repeating pattern runs until cancelled; the cue shows one round of it.
constexpr float kLongestCue = 2.0f;

float Seconds(const VibratorCall& call) {
    int64_t ms = call.milliseconds;
    // A pattern lasts as long as all its entries together: {0, 200, 100, 200} gives 500 ms, so 0.5
    // s.
    if (call.kind == VibratorCall::Kind::Pattern)
        ms = std::accumulate(call.pattern.begin(), call.pattern.end(), int64_t{0});
    return std::min(kLongestCue, static_cast<float>(ms) / 1000.0f);
}

} // namespace

void VibrationCue::Awake() {
    s_instance = this;
    if (phone) m_rest = phone->anchoredPosition;
}

void VibrationCue::Update() {
    if (m_until < 0 || !phone) return;
    const float now = Time::RealtimeSinceStartup();
    if (now >= m_until) {
        phone->anchoredPosition = m_rest;
        phone->GetGameObject().SetActive(false);
        m_until = -1;
        return;
    }
    // Offsets from the resting place, not from the last position, so the icon sways at most 2
    // units each way and cannot drift.
    phone->anchoredPosition = m_rest + Vector2(2 * std::sin(now * 70), 0);
}

void VibrationCue::Show(const VibratorCall& call) {
    VibrationCue* cue = s_instance.Get();
    if (!cue || !cue->phone) return;
    if (call.kind == VibratorCall::Kind::Cancel) {
        // Ending the cue now leaves the hiding and the return to the resting place to the next
        // Update.
        cue->m_until = Time::RealtimeSinceStartup();
        return;
    }
    cue->phone->GetGameObject().SetActive(true);
    // A new call replaces the end time, so a short buzz can cut a longer cue short.
    cue->m_until = Time::RealtimeSinceStartup() + Seconds(call);
}

void VibrationCue::Build() {
    Transform& canvas = NewCanvas("VibrationCueCanvas");
    canvas.GetGameObject().GetComponent<Canvas>()->sortingOrder = 100;
    DontDestroyOnLoad(canvas.GetGameObject());
    // Small, in the top right corner beside the settings button: it tells a
    // developer that the phone would buzz without covering the play.
    UIImage& icon = Widget<UIImage>("Phone", canvas, {1, 1}, {-14, -20}, {18, 28});
    icon.sprite = SpriteShape::Phone;
    icon.raycastTarget = false;
    VibrationCue& cue = canvas.GetGameObject().AddComponent<VibrationCue>();
    cue.phone = icon.GetRectTransform();
    // Awake can run before phone is set, so the resting place is taken here as well.
    cue.m_rest = cue.phone->anchoredPosition;
    icon.GetGameObject().SetActive(false);
}

KA_REGISTER_COMPONENT(VibrationCue)

} // namespace ka
