/*
 * Drives a one-shot win celebration from a single clock, m_since, which stays negative until the
 * current level has no counted enemies left. Build lays out the hidden banner and confetti. Update
 * then waits out the delay, calls Show, animates by the time since that delay and ends in Hide,
 * which sets m_done so that nothing plays again on this instance. Show gives each confetti piece a
 * velocity, and Update moves the pieces by matching index.
 */
#include "scenes/ui/level_complete_pop.h"

#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "platform/ui.h"
#include "scenes/ui/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ka {
namespace {

constexpr std::array<uint32_t, 6> kConfettiColours{0xffd23f, 0xe63946, 0x4fa3d9,
                                                   0x7bc950, 0xff8c42, 0xc77dff};
constexpr int kConfettiPieces = 36;
/// Canvas units per second squared.
constexpr float kGravity = 1400;
constexpr float kPopSeconds = 0.25f;
constexpr float kFadeSeconds = 0.15f;

/// Overshoots a little past 1 before settling, as a pop does.
float EaseOutBack(float t) {
    // The curve gives 0 at t = 0 (1 - 2.70158 + 1.70158) and 1 at t = 1; halfway it is already
    // about 1.09.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

} // namespace

void LevelCompletePop::VisitFields(FieldVisitor& v) {
    Field(v, "shown", shown);
    Field(v, "banner", banner);
    Field(v, "confetti", confetti);
    Field(v, "delay", delay);
    Field(v, "showFor", showFor);
}

bool LevelCompletePop::Showing() const {
    return shown && shown->ActiveSelf();
}

void LevelCompletePop::Update() {
    if (m_done) return;
    if (m_since < 0) {
        const GameManager* game = GameManager::Instance.Get();
        LevelData* level = game ? game->CurrentLevelData.Get() : nullptr;
        if (!level || level->EnemyCounter > 0) return;
        m_level = level;
        // Zero starts the clock; time is added from the next update on, so the frame that notices
        // the win does not count towards the delay.
        m_since = 0;
        return;
    }
    const float dt = Time::DeltaTime();
    m_since += dt;
    if (m_since < delay) return;
    if (!Showing()) Show();
    const float t = m_since - delay;
    if (t >= showFor) {
        Hide();
        return;
    }
    if (banner) {
        // Scale runs from 0.3 to 1; the min holds the curve at its end value once kPopSeconds have
        // passed.
        const float grow = EaseOutBack(std::min(1.0f, t / kPopSeconds));
        banner->GetTransform().SetLocalScale(Vector3{1, 1, 1} * (0.3f + 0.7f * grow));
    }
    // With showFor at 0.65 the pieces stay opaque until t = 0.5, then thin out: at t = 0.575 alpha
    // is 0.5.
    const float fade = std::clamp((showFor - t) / kFadeSeconds, 0.0f, 1.0f);
    for (std::size_t i = 0; i < confetti.size() && i < m_velocity.size(); ++i) {
        RectTransform* piece = confetti[i].Get();
        if (!piece) continue;
        m_velocity[i].y -= kGravity * dt;
        piece->anchoredPosition = piece->anchoredPosition + m_velocity[i] * dt;
        if (auto* image = piece->GetGameObject().GetComponent<UIImage>()) image->color.a = fade;
    }
}

void LevelCompletePop::Show() {
    if (!shown) return;
    shown->SetActive(true);
    // This spans 27 to 153 degrees, so each piece starts upwards before gravity pulls it down.
    std::uniform_real_distribution<float> angle(0.15f * kPi, 0.85f * kPi);
    std::uniform_real_distribution<float> speed(500, 950);
    m_velocity.clear();
    for (const Ref<RectTransform>& piece : confetti) {
        const float a = angle(m_rng), s = speed(m_rng);
        // Pushed for null pieces too, so that velocity i still belongs to confetti i.
        m_velocity.push_back({std::cos(a) * s, std::sin(a) * s});
        if (piece) piece->anchoredPosition = {0, 0};
    }
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlaySuccessSound();
}

void LevelCompletePop::Hide() {
    if (shown) shown->SetActive(false);
    m_done = true;
}

LevelCompletePop& LevelCompletePop::Build(Transform& parent) {
    GameObject& holder = Group("LevelCompletePop", parent);
    // The component sits on the holder rather than on Shown, so hiding Shown does not deactivate
    // the object whose Update has to bring it back.
    auto& pop = holder.AddComponent<LevelCompletePop>();
    GameObject& shown = Frame("Shown", holder.GetTransform());
    pop.shown = &shown;
    Transform& s = shown.GetTransform();
    // The burst comes from behind the banner.
    std::minstd_rand look(7);
    std::uniform_int_distribution<std::size_t> colour(0, kConfettiColours.size() - 1);
    std::uniform_real_distribution<float> size(10, 20);
    for (int i = 0; i < kConfettiPieces; ++i) {
        const float w = size(look);
        UIImage& piece = Shape("Confetti", s, {0.5f, 0.62f}, {0, 0}, {w, w * 0.55f},
                               SpriteShape::Rectangle, Color::Hex(kConfettiColours[colour(look)]));
        piece.raycastTarget = false;
        pop.confetti.emplace_back(piece.GetRectTransform());
    }
    UIImage& plate = Shape("Banner", s, {0.5f, 0.62f}, {0, 0}, {330, 120},
                           SpriteShape::RoundedRectangle, Color::Hex(0x7bc950));
    plate.cornerRadius = 60;
    plate.raycastTarget = false;
    Text& text = Label("Text", plate.GetTransform(), {0.5f, 0.5f}, {0, 2}, {310, 110}, "完成!", 72);
    text.outlineWidth = 4;
    text.outlineColor = Color::Hex(0x2b2d42);
    pop.banner = plate.GetRectTransform();
    shown.SetActive(false);
    return pop;
}

KA_REGISTER_COMPONENT(LevelCompletePop)

} // namespace ka
