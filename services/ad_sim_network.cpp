/*
 * Runs the simulated ad networks' frame: the input poll waits on each distinct callback core, and
 * the frame's end moves the stage, tells the invariant checker whether an advert is up, then ticks
 * those cores.
 */
#include "services/ad_sim_network.h"

#include "services/ads/ad_invariants.h"

#include <algorithm>

namespace ka {

AdSimSystem* AdSimSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AdSimSystem>() : nullptr;
}

AdSimSystem& AdSimSystem::Ensure() {
    if (AdSimSystem* system = Find()) return *system;
    return Engine::Current().AddSystem(std::make_unique<AdSimSystem>());
}

void AdSimSystem::AppPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    for (auto& weak : m_networks)
        if (auto n = weak.lock()) n->AppPaused(paused);
}

template <class Fn> void AdSimSystem::ForEachCore(Fn fn) {
    // Networks that share a core must not have it ticked twice in a frame: with two on m_core and
    // one on its own, fn runs twice in all.
    std::vector<SimCallbacks*> seen{m_core.get()};
    fn(*m_core);
    for (auto& weak : m_networks) {
        auto n = weak.lock();
        if (!n) continue;
        SimCallbacks* core = &n->Callbacks();
        if (std::find(seen.begin(), seen.end(), core) != seen.end()) continue;
        seen.push_back(core);
        fn(*core);
    }
}

void AdSimSystem::PollInput() {
    ForEachCore([](SimCallbacks& core) { core.WaitIdle(); });
}

void AdSimSystem::EndOfFrame() {
    const double now = static_cast<double>(Time::UnscaledTime());
    // The stage updates first so that the checker judges this frame's screen.
    m_stage->Update(now);
    if (AdInvariants* checker = AdInvariants::Current())
        checker->ScreenWatched(Time::UnscaledDeltaTime(), m_stage->Current() != nullptr);
    ForEachCore([](SimCallbacks& core) { core.Tick(); });
}

} // namespace ka
