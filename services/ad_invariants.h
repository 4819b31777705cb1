#pragma once
// What must hold of the simulated advertising whatever the fill, latency
// and errors: never two full-screen adverts at once across the networks, no
// app-open advert put up while another advert is showing, every reward
// granted once per earned-reward event and never without one, and every
// SDK callback run for game code on the main thread. A broken rule logs one
// error line and is counted; a bot run then ends with a failing exit code.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace ka {

class AdInvariants {
public:
    /// A row of the reward ledger: what was earned, and what the grant was.
    struct RewardRow {
        std::string placement;
        std::string network;
        uint64_t earned = 0; ///< serial of the advert that earned it
        std::string grant;   ///< "granted"
    };

    /// The one checker the stage, the sims and the controllers report to.
    static AdInvariants& Global();

    /// Whether the shared "an advert is showing" flag is set; set by the
    /// wiring, which knows the controller.
    std::function<bool()> showingAd;
    /// Told every reward granted, for the journal.
    std::function<void(const RewardRow&)> onReward;

    /// A full-screen advert is about to go up; `anotherUp` when one is.
    void FullScreenPresented(std::string_view network, std::string_view format, bool anotherUp);
    /// The advert on screen earned its reward.
    void RewardEarned(std::string_view network, std::string_view placement, uint64_t serial);
    /// A controller granted a reward of `network`.
    void RewardGranted(std::string_view network);
    /// A dispatched callback runs on the calling thread.
    void CallbackRuns();

    uint64_t Checks() const;
    uint64_t Violations() const;
    /// Forgets counts and earned rewards (not the hooks).
    void Reset();

private:
    void Broken(const std::string& what);
    struct Earned {
        std::string network;
        std::string placement;
        uint64_t serial = 0;
    };
    mutable std::mutex m_mutex;
    std::deque<Earned> m_earned; // earned, not granted yet
    uint64_t m_checks = 0;
    uint64_t m_violations = 0;
};

} // namespace ka
