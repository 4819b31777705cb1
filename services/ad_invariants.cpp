/*
 * Checks the advert rules as events are reported and counts both the checks and the failures.
 * Earned rewards wait in m_earned until a grant uses them up. One mutex guards that queue and the
 * counts, so reports may come from different threads; logging and the hooks run outside it.
 */
#include "services/ad_invariants.h"

#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>

namespace ka {

AdInvariants& AdInvariants::Global() {
    static AdInvariants checker;
    return checker;
}

void AdInvariants::Broken(const std::string& what) {
    {
        // Takes the mutex itself, and std::mutex cannot be locked twice by one thread, so callers
        // must release it before calling.
        std::lock_guard lock(m_mutex);
        ++m_violations;
    }
    Log::Error("ads", "ads invariant broken: " + what);
}

void AdInvariants::FullScreenPresented(std::string_view network, std::string_view format,
                                       bool anotherUp) {
    {
        std::lock_guard lock(m_mutex);
        // Two rules are counted for each advert, even when its format makes the app-open rule
        // irrelevant.
        m_checks += 2;
    }
    if (anotherUp)
        Broken("a " + std::string(network) + " " + std::string(format) +
               " advert was put up while another full-screen advert was on screen");
    if (format == "App Open" && showingAd && showingAd())
        Broken("a " + std::string(network) + " app-open advert was put up while ShowingAd was set");
}

void AdInvariants::RewardEarned(std::string_view network, std::string_view placement,
                                uint64_t serial) {
    std::lock_guard lock(m_mutex);
    m_earned.push_back({std::string(network), std::string(placement), serial});
}

void AdInvariants::RewardGranted(std::string_view network) {
    RewardRow row;
    {
        std::lock_guard lock(m_mutex);
        ++m_checks;
        // Finds the network's oldest earned reward. With serials 4 and 7 waiting, the first grant
        // uses 4, the second 7, and a third is reported as broken.
        auto it = std::find_if(m_earned.begin(), m_earned.end(),
                               [&](const Earned& e) { return e.network == network; });
        if (it != m_earned.end()) {
            row = {it->placement, it->network, it->serial, "granted"};
            m_earned.erase(it);
        }
    }
    // The row keeps its empty network name when no earned reward matched.
    if (row.network.empty()) {
        Broken("a " + std::string(network) + " reward was granted without an earned-reward event");
        return;
    }
    // Called with the mutex released, so the hook may call Checks or Violations without deadlock.
    if (onReward) onReward(row);
}

void AdInvariants::CallbackRuns() {
    {
        std::lock_guard lock(m_mutex);
        ++m_checks;
    }
    if (!IsMainThread()) Broken("a dispatched ad callback ran off the main thread");
}

uint64_t AdInvariants::Checks() const {
    std::lock_guard lock(m_mutex);
    return m_checks;
}

uint64_t AdInvariants::Violations() const {
    std::lock_guard lock(m_mutex);
    return m_violations;
}

void AdInvariants::Reset() {
    std::lock_guard lock(m_mutex);
    m_earned.clear();
    m_checks = 0;
    m_violations = 0;
}

} // namespace ka
