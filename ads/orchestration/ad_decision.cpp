#include "ads/orchestration/ad_decision.h"

#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace ka {
namespace {

struct Entry {
    int id;
    AdDecisions::Listener listener;
};

std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}

int g_nextId = 1;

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
    case AdGate::ConsentPending:
        return "consent_pending";
    }
    return "";
}

std::string_view AdDecision::Outcome() const {
    if (!Shown()) return "refused";
    return failOver ? "failover" : "shown";
}

std::string AdDecision::Text() const {
    // The network name comes from the document as written: one word, fit
    // for a log line.
    std::string name = network.empty() ? "\"\"" : Log::Excerpt(network, 32);
    std::replace(name.begin(), name.end(), ' ', '_');
    std::string out = "placement=" + placement + " format=" + format + " network=" + name +
                      " outcome=" + std::string(Outcome());
    if (!Shown()) out += " gate=" + std::string(AdGateName(gate));
    if (gate == AdGate::SpacingTimer || gate == AdGate::QuietPeriod) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " left=%.1f", secondsLeft);
        out += buf;
    }
    return out;
}

int AdDecisions::AddListener(Listener listener) {
    const int id = g_nextId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void AdDecisions::RemoveListener(int id) {
    auto& all = Listeners();
    std::erase_if(all, [id](const Entry& e) { return e.id == id; });
}

void AdDecisions::Record(const AdDecision& decision) {
    Log::Info("ads", "decision " + decision.Text());
    // A listener may remove itself: walk a copy.
    const std::vector<Entry> all = Listeners();
    for (const Entry& e : all)
        e.listener(decision);
}

void RecordAdDecision(std::string_view placement, std::string_view format, std::string_view network,
                      AdGate gate, float secondsLeft, bool failOver) {
    AdDecision d;
    d.placement = placement;
    d.format = format;
    d.network = network;
    d.gate = gate;
    d.secondsLeft = secondsLeft;
    d.failOver = failOver;
    AdDecisions::Record(d);
}

} // namespace ka
