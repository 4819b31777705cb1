#include "scenes/studio_decision_journal.h"

#include "ads/orchestration/ad_decision.h"
#include "services/ads/ad_invariants.h"
#include "services/journal/event_journal.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ka {

StudioDecisionJournal::StudioDecisionJournal(std::shared_ptr<EventJournal> journal)
    : m_journal(std::move(journal)) {
    m_listener = AdDecisions::AddListener([journal = m_journal](const AdDecision& d) {
        nlohmann::ordered_json p = {
            {"format", d.format}, {"network", d.network}, {"outcome", std::string(d.Outcome())}};
        if (d.end == AdEnd::Refused) p["gate"] = std::string(AdGateName(d.gate));
        if ((d.gate == AdGate::SpacingTimer || d.gate == AdGate::QuietPeriod) && d.secondsLeft >= 0)
            p["secondsLeft"] = std::round(d.secondsLeft * 10) / 10;
        if (!d.failedOverFrom.empty()) p["from"] = d.failedOverFrom;
        p["adType"] = d.adType;
        // The network name is the document's text: dumped with replacement,
        // a byte that is not UTF-8 cannot throw here.
        journal->Append("studio", "decision", d.placement,
                        p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
    // The reward ledger: each grant with the earned-reward event it answers.
    AdInvariants::Global().onReward = [journal = m_journal](const AdInvariants::RewardRow& r) {
        nlohmann::ordered_json p = {{"placement", r.placement},
                                    {"network", r.network},
                                    {"earned", r.earned},
                                    {"grant", r.grant}};
        journal->Append("studio", "reward", r.placement,
                        p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
}

StudioDecisionJournal::~StudioDecisionJournal() {
    AdInvariants::Global().onReward = nullptr;
    AdDecisions::RemoveListener(m_listener);
}

} // namespace ka
