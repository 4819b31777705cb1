/*
 * Checks what the simulated adverts report and counts and logs what breaks a rule. Each report is
 * a plain call that tests its rule at once, asking the showingAd and adsRemoved hooks where it
 * needs game state; an unset hook lets its check pass. Rewards are the exception, as they need two
 * calls: an earned one waits in m_earned until a grant for its network takes it, or until RunEnds
 * finds it overdue.
 */
#include "services/ads/ad_invariants.h"

#include "platform/engine.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace ka {

AdInvariants* AdInvariants::Current() {
    return Service<AdInvariants>();
}

AdInvariants& AdInvariants::Ensure() {
    ServiceRegistry& services = Services();
    if (AdInvariants* checker = services.Get<AdInvariants>()) return *checker;
    auto checker = std::make_shared<AdInvariants>();
    services.Set<AdInvariants>(checker);
    return *checker;
}

void AdInvariants::Broken(const std::string& what) {
    ++m_violations;
    // Said whether or not the ad layer's log is switched on.
    const std::string line = "ads invariant broken: " + what;
    Log::Error("ads", line);
    if (!Log::Enabled()) std::fprintf(stderr, "[E] ads: %s\n", line.c_str());
}

void AdInvariants::FullScreenPresented(std::string_view network, std::string_view format,
                                       bool anotherUp) {
    ++m_checks;
    if (anotherUp)
        Broken("a " + std::string(network) + " " + std::string(format) +
               " advert was put up while another full-screen advert was on screen");
    // The format text is compared exactly. A rewarded advert counts one check here; any other
    // format counts a second one in Removed.
    if (format != "Rewarded") Removed(network, format);
}

void AdInvariants::AppOpenShowing(std::string_view network) {
    ++m_checks;
    // Read before the controller sets the flag for this advert: set now, it
    // belongs to another one.
    if (showingAd && showingAd())
        Broken("a " + std::string(network) + " app-open advert was put up while ShowingAd was set");
}

void AdInvariants::BannerShown(std::string_view network, std::string_view format) {
    Removed(network, format);
}

void AdInvariants::Removed(std::string_view network, std::string_view format) {
    ++m_checks;
    if (adsRemoved && adsRemoved())
        Broken("a " + std::string(network) + " " + std::string(format) +
               " advert was put up while the player has the adverts removed");
}

void AdInvariants::RewardEarned(std::string_view network, std::string_view placement,
                                uint64_t serial, double at) {
    std::lock_guard lock(m_mutex);
    m_earned.push_back({std::string(network), std::string(placement), serial, at});
}

void AdInvariants::RewardGranted(std::string_view network) {
    ++m_checks;
    RewardRow row;
    {
        // The lock covers only the search and the erase. Broken and onReward run after it is
        // released, so a hook that calls back into the checker does not lock m_mutex twice.
        std::lock_guard lock(m_mutex);
        // Rewards are pushed at the back, so this takes the network's oldest: with serials 4 and 7
        // waiting, the first grant takes 4. Erasing it makes a repeated grant for the same event
        // find nothing and count as broken.
        auto it = std::find_if(m_earned.begin(), m_earned.end(),
                               [&](const Earned& e) { return e.network == network; });
        if (it != m_earned.end()) {
            row = {it->placement, it->network, it->serial, "granted"};
            m_earned.erase(it);
        }
    }
    if (row.network.empty()) {
        Broken("a " + std::string(network) + " reward was granted without an earned-reward event");
        return;
    }
    if (onReward) onReward(row);
}

void AdInvariants::CallbackRuns() {
    ++m_checks;
    if (!IsMainThread()) Broken("a dispatched ad callback ran off the main thread");
}

void AdInvariants::ScreenWatched(double frameSeconds, bool advertUp) {
    // An advert on screen or a cleared flag ends the stretch and rearms the report for the next
    // one.
    if (advertUp || !showingAd || !showingAd()) {
        m_strandedFor = -1;
        m_strandedSaid = false;
        return;
    }
    // The frame that finds it stranded starts the stretch; each after adds.
    m_strandedFor = m_strandedFor < 0 ? 0 : m_strandedFor + frameSeconds;
    // Exactly five seconds still passes. With frames of 0.5 s the first sets 0, the tenth after it
    // reaches 5.0, and the eleventh makes 5.5 and is reported.
    if (m_strandedSaid || m_strandedFor <= kStrandedSeconds) return;
    ++m_checks;
    m_strandedSaid = true;
    Broken(fmt::format("ShowingAd has stayed set for {:.1f} s with no advert on the screen",
                       m_strandedFor));
}

void AdInvariants::RunEnds(double now, double graceSeconds) {
    ++m_checks;
    std::vector<Earned> lost;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_earned.begin(); it != m_earned.end();) {
            // With a grace of 2 s, a reward earned at 10 is kept when the run ends at 12 and lost
            // when it ends at 12.5. Lost ones leave the queue, so a second call does not report
            // them again.
            if (it->at + graceSeconds < now) {
                lost.push_back(std::move(*it));
                it = m_earned.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Earned& e : lost)
        Broken("a " + e.network + " reward earned for " + e.placement + " was never granted");
}

uint64_t AdInvariants::Checks() const {
    return m_checks;
}

uint64_t AdInvariants::Violations() const {
    return m_violations;
}

void AdInvariants::Reset() {
    std::lock_guard lock(m_mutex);
    m_earned.clear();
    m_strandedFor = -1;
    m_strandedSaid = false;
    m_checks = 0;
    m_violations = 0;
}

} // namespace ka
