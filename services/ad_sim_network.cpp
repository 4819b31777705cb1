#include "services/ad_sim_network.h"

#include "services/ad_invariants.h"

namespace ka {

AdSimSystem* AdSimSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AdSimSystem>() : nullptr;
}

void AdSimSystem::AppPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    for (auto& weak : m_networks)
        if (auto n = weak.lock()) n->AppPaused(paused);
}

void AdSimSystem::PollInput() {
    for (auto& weak : m_networks)
        if (auto n = weak.lock()) n->WaitIdle();
}

void AdSimSystem::EndOfFrame() {
    const double now = static_cast<double>(Time::UnscaledTime());
    m_stage->Update(now);
    AdInvariants::Global().ScreenWatched(now, m_stage->Current() != nullptr);
    for (auto& weak : m_networks)
        if (auto n = weak.lock()) n->Tick();
}

} // namespace ka
