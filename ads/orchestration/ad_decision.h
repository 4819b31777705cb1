#pragma once
// What became of one placement request, and why: the studio's own account
// of every advert asked for. A request the orchestrator refuses is recorded
// at once; one it passes on stays open in the orchestrator's book until the
// network answers (on the screen, or its own refusal) and is recorded then,
// so that each record says how far its request got. Recording changes
// nothing the orchestrator or the networks do; a record goes to the debug
// log and to whoever listens (the event journal, the bot's report).
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

/// The two networks as every record spells them. The document's own
/// selector strings ("Admob", "MAX") stay the document's.
inline constexpr std::string_view kAdMobNetwork = "AdMob";
inline constexpr std::string_view kMaxNetwork = "MAX";

/// What stopped a request: the orchestrator's gates in the order it asks,
/// then the networks' own refusals.
enum class AdGate {
    None,           ///< nothing did
    FormatSwitch,   ///< Main_Control_Switch has the format off
    LevelThreshold, ///< AdByLevel and the player's level is under the number
    RamGate,        ///< the device has too little memory
    PlacementOff,   ///< the record's AdStatus is false
    QuietPeriod,    ///< the quiet period after start-up has not ended
    SpacingTimer,   ///< the last interstitial was too recent
    AdsRemoved,     ///< the player bought ad removal
    NotReady,       ///< the network had no advert loaded (and no fail-over took it)
    NoFill,         ///< the network's load, made for this request, found no advert
    LoadFailed,     ///< that load failed for another reason
    DisplayFailed,  ///< the network could not put its advert on the screen
    AdOnScreen,     ///< another full-screen advert held the screen
    Cancelled,      ///< taken back before it reached the screen: a later request
                    ///< of the format took its place, or its banner was hidden
    RatingPanel,    ///< the player's rating panel was open (app-open adverts)
    ConsentPending, ///< the player has not answered the consent form yet
};

/// "format_switch", "no_fill", ...; "" for None.
std::string_view AdGateName(AdGate gate);

/// How far a request got.
enum class AdEnd {
    Refused,   ///< a gate stopped it; `gate` says which
    Requested, ///< past the orchestrator's gates; no network had it when the run ended
    Handed,    ///< handed to a network that had not answered when the run ended
    OnScreen,  ///< the network put its advert on the screen
    Kept,      ///< the banner was on the screen already: the request moved it, no more
};

struct AdDecision {
    std::string placement; ///< the placement name, e.g. "GameOverScreen_Interstitial"
    std::string format;    ///< "Interstitial", "Banner", "SquareBanner", "Rewarded", "AppOpen"
    /// The network that answered, or that the record would ask when a gate
    /// of the orchestrator stopped it: kAdMobNetwork or kMaxNetwork.
    std::string network;
    /// The record's network text, as the document writes it.
    std::string adType;
    AdEnd end = AdEnd::Refused;
    AdGate gate = AdGate::None;
    /// The network that passed the request on because it had nothing to
    /// show ("MAX"), or empty.
    std::string failedOverFrom;
    /// With the spacing timer (or the quiet period): seconds still to run;
    /// negative when the refusing side does not know.
    float secondsLeft = -1;

    bool Shown() const { return end == AdEnd::OnScreen; }
    /// "shown", "failover" (shown by the fail-over network), "refused",
    /// "requested", "handed" or "kept".
    std::string_view Outcome() const;
    /// "placement=P format=F network=N outcome=refused gate=spacing_timer left=12.5",
    /// then " from=MAX" after a fail-over and " adtype=..." when the record's
    /// text is not the network's selector string.
    std::string Text() const;
};

/// The network a record's text selects for a format: "Admob" is AdMob and
/// anything else MAX, except for app-open adverts, where "MAX" is MAX and
/// anything else AdMob.
std::string_view AdNetworkFor(std::string_view format, std::string_view adType);

/// The orchestrator's requests that a network has not yet answered, oldest
/// first. Copies start empty: an open request belongs to one orchestrator.
class AdDecisionBook {
public:
    using Ticket = uint64_t;

    AdDecisionBook() = default;
    AdDecisionBook(const AdDecisionBook&) {}
    AdDecisionBook& operator=(const AdDecisionBook&) { return *this; }

    Ticket Open(AdDecision decision);
    Ticket Take(std::string_view format, std::string_view network);
    void FailOver(Ticket ticket);
    void End(Ticket ticket, AdEnd end, AdGate gate, float secondsLeft = -1);
    const AdDecision* Current(std::string_view format) const;
    void EndOpen();

private:
    struct Entry {
        Ticket ticket;
        AdDecision decision;
        bool taken = false;
    };
    std::vector<Entry> m_open;
    Ticket m_next = 1;
};

/// Where decisions go, and the open requests of the current orchestrator
/// (RemoteValues::Instance); without one, nothing is opened.
class AdDecisions {
public:
    using Ticket = AdDecisionBook::Ticket;
    /// Logs `decision` as a debug line ("decision ...") and hands it to the
    /// run's AdWatch.
    static void Record(const AdDecision& decision);

    /// A request past the orchestrator's gates, to be answered by a
    /// network. An older one of the format that no network has taken yet
    /// ends as cancelled: only the newest is shown.
    static Ticket Open(std::string_view placement, std::string_view format,
                       std::string_view network, std::string_view adType);
    /// `network` takes the newest open request of `format` that no network
    /// holds; 0 when there is none (an advert nobody asked the orchestrator
    /// for, such as a debug control's).
    static Ticket Take(std::string_view format, std::string_view network);
    /// The network holding `ticket` has nothing to show and passes the
    /// request to the other one, which takes it next.
    static void FailOver(Ticket ticket);
    /// The request's advert is on the screen.
    static void OnScreen(Ticket ticket);
    /// The banner asked for was on the screen already.
    static void Kept(Ticket ticket);
    /// The network (or the orchestrator, after a wait) refused it.
    static void Refuse(Ticket ticket, AdGate gate, float secondsLeft = -1);
    /// The newest open request of `format`, taken or not; nullptr for none.
    static const AdDecision* Current(std::string_view format);
    /// Records every open request as far as it got (the run ends).
    static void EndOpen();
};

/// Records a request the orchestrator refused at one of its own gates.
void RecordAdDecision(std::string_view placement, std::string_view format, std::string_view adType,
                      AdGate gate, float secondsLeft = -1);
/// Records a request a network controller refused before anything was
/// opened for it (the return to the app).
void RecordNetworkRefusal(std::string_view placement, std::string_view format,
                          std::string_view network, std::string_view adType, AdGate gate);

} // namespace ka
