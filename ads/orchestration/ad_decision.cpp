/*
 * Keeps the open advert requests in a book and turns each finished one into a single text record.
 * A request is opened with a ticket, taken by a network, perhaps passed on by FailOver and taken
 * again, and finally ended, which removes it from the book and records it. The static AdDecisions
 * calls forward to the book of the current RemoteValues; with none, Open and Take give ticket 0
 * and the other book calls do nothing. Refusals made before a request was opened skip the book and
 * go straight to Record.
 */
#include "ads/orchestration/ad_decision.h"

#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/remote_values.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace ka {
namespace {

AdDecisionBook* Book() {
    RemoteValues* rv = RemoteValues::Instance.Get();
    return rv ? &rv->Decisions : nullptr;
}

/// The document's text as one word of a line.
std::string Word(const std::string& text) {
    // An empty text becomes a pair of quotes and spaces become underscores, so the value stays one
    // visible word in a line whose fields are separated by spaces.
    std::string word = text.empty() ? "\"\"" : Log::Excerpt(text, 32);
    std::replace(word.begin(), word.end(), ' ', '_');
    return word;
}

} // namespace

std::string_view AdGateName(AdGate gate) {
    switch (gate) {
    case AdGate::None:
        return "";
    case AdGate::FormatSwitch:
        return "format_switch";
    case AdGate::LevelThreshold:
        return "level_threshold";
    case AdGate::RamGate:
        return "ram_gate";
    case AdGate::PlacementOff:
        return "placement_off";
    case AdGate::QuietPeriod:
        return "quiet_period";
    case AdGate::SpacingTimer:
        return "spacing_timer";
    case AdGate::AdsRemoved:
        return "ads_removed";
    case AdGate::NotReady:
        return "not_ready";
    case AdGate::NoFill:
        return "no_fill";
    case AdGate::LoadFailed:
        return "load_failed";
    case AdGate::DisplayFailed:
        return "display_failed";
    case AdGate::AdOnScreen:
        return "ad_on_screen";
    case AdGate::Cancelled:
        return "cancelled";
    case AdGate::RatingPanel:
        return "rating_panel";
    case AdGate::ConsentPending:
        return "consent_pending";
    }
    return "";
}

std::string_view AdNetworkFor(std::string_view format, std::string_view adType) {
    // The comparison is exact, so a banner record that says "admob" goes to MAX, and an app-open
    // record that says "max" goes to AdMob.
    if (format == "AppOpen") return adType == "MAX" ? kMaxNetwork : kAdMobNetwork;
    return adType == "Admob" ? kAdMobNetwork : kMaxNetwork;
}

std::string_view AdDecision::Outcome() const {
    switch (end) {
    case AdEnd::Refused:
        return "refused";
    case AdEnd::Requested:
        return "requested";
    case AdEnd::Handed:
        return "handed";
    case AdEnd::OnScreen:
        return failedOverFrom.empty() ? "shown" : "failover";
    case AdEnd::Kept:
        return "kept";
    }
    return "refused";
}

std::string AdDecision::Text() const {
    std::string out = "placement=" + placement + " format=" + format + " network=" + Word(network) +
                      " outcome=" + std::string(Outcome());
    if (end == AdEnd::Refused) out += " gate=" + std::string(AdGateName(gate));
    // The default of -1 means unknown and prints nothing, while 0 still prints "left=0.0".
    if ((gate == AdGate::SpacingTimer || gate == AdGate::QuietPeriod) && secondsLeft >= 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " left=%.1f", static_cast<double>(secondsLeft));
        out += buf;
    }
    if (!failedOverFrom.empty()) out += " from=" + failedOverFrom;
    // The selector the document should have written for this network: any
    // other text (a typo, an empty type) fell to the format's default.
    const std::string& asked = failedOverFrom.empty() ? network : failedOverFrom;
    // After a fail-over the text is judged against the network first asked: "MAX" handed on from
    // MAX to AdMob matches its selector and adds no adtype field.
    const std::string_view selector = asked == kAdMobNetwork ? "Admob" : "MAX";
    if (adType != selector) out += " adtype=" + Word(adType);
    return out;
}

// The book.

AdDecisionBook::Ticket AdDecisionBook::Open(AdDecision decision) {
    // Only a request no network has taken is cancelled; one already handed over stays open beside
    // the new one. End erases from m_open, so the loop must stop right after it.
    for (std::size_t i = 0; i < m_open.size(); ++i)
        if (!m_open[i].taken && m_open[i].decision.format == decision.format) {
            End(m_open[i].ticket, AdEnd::Refused, AdGate::Cancelled);
            break; // at most one waits per format
        }
    decision.end = AdEnd::Requested;
    // Tickets count up from 1, which leaves 0 free to mean that there is no request.
    const Ticket ticket = m_next++;
    m_open.push_back({ticket, std::move(decision)});
    return ticket;
}

AdDecisionBook::Ticket AdDecisionBook::Take(std::string_view format, std::string_view network) {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if (!it->taken && it->decision.format == format) {
            it->taken = true;
            it->decision.end = AdEnd::Handed;
            // The network that takes the request replaces the one named at opening, so the record
            // shows who really answered.
            it->decision.network = network;
            return it->ticket;
        }
    return 0;
}

// Puts the request back up for taking under the same ticket. Taken by MAX and failed over, it
// holds failedOverFrom "MAX"; AdMob's Take then overwrites only the network, and reaching the
// screen gives the outcome "failover". The name must therefore be copied before the next Take.
void AdDecisionBook::FailOver(Ticket ticket) {
    for (Entry& e : m_open)
        if (e.ticket == ticket) {
            e.taken = false;
            e.decision.end = AdEnd::Requested;
            e.decision.failedOverFrom = e.decision.network;
            return;
        }
}

void AdDecisionBook::End(Ticket ticket, AdEnd end, AdGate gate, float secondsLeft) {
    auto it = std::find_if(m_open.begin(), m_open.end(),
                           [ticket](const Entry& e) { return e.ticket == ticket; });
    // A ticket already ended is no longer found, so a second answer for it adds no second record.
    if (it == m_open.end()) return;
    // The entry leaves the book before it is recorded, so whatever Record sets off no longer finds
    // it open.
    AdDecision d = std::move(it->decision);
    m_open.erase(it);
    d.end = end;
    // A gate passed along with any end other than a refusal is dropped.
    d.gate = end == AdEnd::Refused ? gate : AdGate::None;
    d.secondsLeft = secondsLeft;
    AdDecisions::Record(d);
}

// The pointer leads into the book's vector, so use it at once: opening or ending any request may
// invalidate it.
const AdDecision* AdDecisionBook::Current(std::string_view format) const {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if (it->decision.format == format) return &it->decision;
    return nullptr;
}

void AdDecisionBook::EndOpen() {
    // Each as it stands: requested, or handed to a network.
    std::vector<Entry> open;
    // Emptying the book first keeps the loop unaffected by changes to m_open while recording, and
    // a second call finds nothing left to record.
    open.swap(m_open);
    for (Entry& e : open)
        AdDecisions::Record(e.decision);
}

// Where decisions go.

void AdDecisions::Record(const AdDecision& decision) {
    Log::Info("ads", "decision " + decision.Text());
    AdWatch::DecisionRecorded(decision);
}

AdDecisions::Ticket AdDecisions::Open(std::string_view placement, std::string_view format,
                                      std::string_view network, std::string_view adType) {
    AdDecisionBook* book = Book();
    if (!book) return 0;
    AdDecision d;
    d.placement = placement;
    d.format = format;
    d.network = network;
    d.adType = adType;
    return book->Open(std::move(d));
}

AdDecisions::Ticket AdDecisions::Take(std::string_view format, std::string_view network) {
    AdDecisionBook* book = Book();
    return book ? book->Take(format, network) : 0;
}

void AdDecisions::FailOver(Ticket ticket) {
    if (AdDecisionBook* book = Book(); book && ticket) book->FailOver(ticket);
}

void AdDecisions::OnScreen(Ticket ticket) {
    if (AdDecisionBook* book = Book(); book && ticket)
        book->End(ticket, AdEnd::OnScreen, AdGate::None);
}

void AdDecisions::Kept(Ticket ticket) {
    if (AdDecisionBook* book = Book(); book && ticket) book->End(ticket, AdEnd::Kept, AdGate::None);
}

void AdDecisions::Refuse(Ticket ticket, AdGate gate, float secondsLeft) {
    if (AdDecisionBook* book = Book(); book && ticket)
        book->End(ticket, AdEnd::Refused, gate, secondsLeft);
}

const AdDecision* AdDecisions::Current(std::string_view format) {
    const AdDecisionBook* book = Book();
    return book ? book->Current(format) : nullptr;
}

void AdDecisions::EndOpen() {
    if (AdDecisionBook* book = Book()) book->EndOpen();
}

void RecordAdDecision(std::string_view placement, std::string_view format, std::string_view adType,
                      AdGate gate, float secondsLeft) {
    AdDecision d;
    d.placement = placement;
    d.format = format;
    // The caller gives no network here, so the record names the one that the document's text would
    // have selected.
    d.network = AdNetworkFor(format, adType);
    d.adType = adType;
    d.end = AdEnd::Refused;
    d.gate = gate;
    d.secondsLeft = secondsLeft;
    AdDecisions::Record(d);
}

void RecordNetworkRefusal(std::string_view placement, std::string_view format,
                          std::string_view network, std::string_view adType, AdGate gate) {
    AdDecision d;
    d.placement = placement;
    d.format = format;
    // Here the refusing network is known and is named as given, whatever adType would select.
    d.network = network;
    d.adType = adType;
    d.end = AdEnd::Refused;
    d.gate = gate;
    AdDecisions::Record(d);
}

} // namespace ka
