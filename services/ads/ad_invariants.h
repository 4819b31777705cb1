#pragma once
// What must hold of the simulated advertising whatever the fill, latency
// and errors: never two full-screen adverts at once across the networks, no
// app-open advert put up while another advert is showing, every reward
// granted once per earned-reward event and never without one (nor an
// earned one left ungranted), no advert of a format the player has had
// removed, every SDK callback run for game code on the main thread, and the
// advert-in-progress flag never left set for more than a few seconds with
// nothing on the screen (every advert and refused show would be refused
// after it for the rest of the session). A
// broken rule logs one error line and is counted; a bot run then ends with
// a failing exit code.

#include <atomic>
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

    /// The current engine's checker, which the stage, the sims and (through
    /// the run's AdWatch) the controllers report to; nullptr where the
    /// engine's registry holds none, or without an engine.
    static AdInvariants* Current();
    /// The current engine's checker, made and put in its registry on first
    /// use; there must be a current engine.
    static AdInvariants& Ensure();

    /// Whether the shared "an advert is showing" flag is set; set by the
    /// wiring, which knows the controller.
    std::function<bool()> showingAd;
    /// Whether the player has had the adverts removed (every format but the
    /// rewarded one, which a player asks for); set by the wiring, which
    /// knows the store.
    std::function<bool()> adsRemoved;
    /// Told every reward granted, for the journal.
    std::function<void(const RewardRow&)> onReward;

    /// The controller of `network` is about to put an app-open advert up,
    /// before it claims the advert-in-progress flag for it.
    void AppOpenShowing(std::string_view network);
    /// A full-screen advert is about to go up; `anotherUp` when one is.
    void FullScreenPresented(std::string_view network, std::string_view format, bool anotherUp);
    /// A banner ("Banner", "Square Banner") is put on the screen.
    void BannerShown(std::string_view network, std::string_view format);
    /// The advert on screen earned its reward at `at` (seconds of the
    /// stage's clock); a mediated advert's reward is the mediation's.
    void RewardEarned(std::string_view network, std::string_view placement, uint64_t serial,
                      double at);
    /// A controller granted a reward of `network`.
    void RewardGranted(std::string_view network);
    /// A dispatched callback runs on the calling thread.
    void CallbackRuns();
    /// Once a frame the app is in front, with the real seconds that frame
    /// took: whether a full-screen advert is on the simulated screen.
    /// ShowingAd set with none for longer than kStrandedSeconds of such
    /// frames is broken once per stretch. Time away does not count: nothing
    /// of the game runs then, and a close that came meanwhile is handled on
    /// the return.
    void ScreenWatched(double frameSeconds, bool advertUp);
    static constexpr double kStrandedSeconds = 5;
    /// The run ends at `now`: a reward earned more than `graceSeconds`
    /// before and still not granted is lost.
    void RunEnds(double now, double graceSeconds = 2);

    uint64_t Checks() const;
    uint64_t Violations() const;
    /// Forgets counts and earned rewards (not the hooks).
    void Reset();

private:
    void Broken(const std::string& what);
    /// Checks an advert of a format the player may have had removed.
    void Removed(std::string_view network, std::string_view format);
    struct Earned {
        std::string network;
        std::string placement;
        uint64_t serial = 0;
        double at = 0;
    };
    std::mutex m_mutex;          // guards m_earned
    std::deque<Earned> m_earned; // earned, not granted yet
    // ScreenWatched's stretch, main thread only: for how long the flag has
    // been set with nothing up (negative: it is not), and whether said.
    double m_strandedFor = -1;
    bool m_strandedSaid = false;
    std::atomic<uint64_t> m_checks{0};
    std::atomic<uint64_t> m_violations{0};
};

} // namespace ka
