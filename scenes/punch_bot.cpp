/*
 * Drives a run by itself with timed, scripted taps. Update decides when to tap and whether to
 * change the punch type first, while NextTarget picks the screen point from what the main camera
 * shows at that moment.
 */
#include "scenes/punch_bot.h"

#include "gameplay/punch_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/input.h"
#include "platform/layers.h"
#include "platform/scene.h"

#include <vector>

namespace ka {

void PunchBot::VisitFields(FieldVisitor& v) {
    Field(v, "firstTapAt", firstTapAt);
    Field(v, "interval", interval);
    Field(v, "punchesPerType", punchesPerType);
}

std::optional<Vector2> PunchBot::NextTarget() {
    Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    const int things = Layers::NameToLayer("Things");
    // Enemies first, then things: a run starts by punching someone.
    std::vector<Vector2> enemies, props;
    for (const auto& object : SceneManager::ActiveScene().Objects()) {
        GameObject& go = *object;
        const Collider* collider = go.GetComponent<Collider>();
        if (!go.ActiveInHierarchy() || !collider) continue;
        const bool enemy = go.CompareTag("Enemy");
        if (!enemy && go.Layer() != things) continue;
        const Vector3 p = camera->WorldToScreenPoint(collider->GetBounds().center);
        // Drops centres behind the camera or off the screen, where a tap could not land on them.
        if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::Width()) ||
            p.y >= static_cast<float>(Screen::Height()))
            continue;
        (enemy ? enemies : props).push_back({p.x, p.y});
    }
    std::vector<Vector2> inView = std::move(enemies);
    inView.insert(inView.end(), props.begin(), props.end());
    if (inView.empty()) return std::nullopt;
    // The cursor runs on while the list is rebuilt for each call; the remainder keeps it in range.
    // With 5 targets, cursor 7 picks index 2.
    return inView[m_cursor++ % inView.size()];
}

void PunchBot::Update() {
    const float now = static_cast<float>(Time::TimeSinceStart());
    // A negative m_nextAt means not started, so firstTapAt counts from the bot's first update.
    if (m_nextAt < 0) m_nextAt = now + firstTapAt;
    // A tap that falls due while scripted touches are pending waits for them, and the next
    // interval counts from the delayed moment.
    if (now < m_nextAt || ScriptedTouches::Pending()) return;
    m_nextAt = now + interval;
    PunchManager* punches = PunchManager::instance.Get();
    // With punchesPerType 3 the type first changes once three taps are made, before the fourth;
    // type 5 wraps round to 0.
    if (punches && punchesPerType > 0 && m_taps > 0 && m_taps % punchesPerType == 0)
        punches->SetCurrentPunch((punches->CurrentPunchNo + 1) % 6);
    if (const std::optional<Vector2> target = NextTarget()) {
        ScriptedTouches::Tap(*target, 0, 0.05f);
        ++m_taps;
    }
}

KA_REGISTER_COMPONENT(PunchBot)

} // namespace ka
