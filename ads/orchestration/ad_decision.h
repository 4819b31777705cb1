#pragma once
// What the orchestrator decided about one placement request, and why: the
// studio's own account of every advert asked for. Recording one changes
// nothing the orchestrator does; it goes to the debug log and to whoever
// listens (the event journal, the bot's report). Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace ka {

/// What stopped a request, in the order the orchestrator asks.
enum class AdGate {
    None,           ///< nothing did: the network was asked to show
    FormatSwitch,   ///< Main_Control_Switch has the format off
    LevelThreshold, ///< AdByLevel and the player's level is under the number
    RamGate,        ///< the device has too little memory
    PlacementOff,   ///< the record's AdStatus is false
    QuietPeriod,    ///< the quiet period after start-up has not ended
    SpacingTimer,   ///< the last interstitial was too recent
    AdsRemoved,     ///< the player bought ad removal
    NotReady,       ///< the network has no advert loaded and no fail-over
    ConsentPending, ///< the player has not answered the consent form yet
};

/// "format_switch", "spacing_timer", ...; "" for None.
std::string_view AdGateName(AdGate gate);

struct AdDecision {
    std::string placement; ///< the placement name, e.g. "GameOverScreen_Interstitial"
    std::string format;    ///< "Interstitial", "Banner", "SquareBanner", "Rewarded", "AppOpen"
    std::string network;   ///< the network the record asks for, as written
    AdGate gate = AdGate::None;
    /// The other network was asked because this one had nothing loaded.
    bool failOver = false;
    /// With the spacing timer (or the quiet period): seconds still to run.
    float secondsLeft = 0;

    bool Shown() const { return gate == AdGate::None; }
    /// "shown", "failover" or "refused".
    std::string_view Outcome() const;
    /// "placement=P format=F network=N outcome=refused gate=spacing_timer left=12.5"
    std::string Text() const;
};

/// Where decisions go.
class AdDecisions {
public:
    using Listener = std::function<void(const AdDecision&)>;
    /// Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    /// Logs `decision` as a debug line ("decision ...") and hands it to
    /// every listener.
    static void Record(const AdDecision& decision);
};

/// Records one decision; the placement code's one call per exit.
void RecordAdDecision(std::string_view placement, std::string_view format, std::string_view network,
                      AdGate gate, float secondsLeft = 0, bool failOver = false);

} // namespace ka
