#include "scenes/studio_decision_journal.h"

#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_watch.h"
#include "platform/services.h"
#include "services/ads/ad_invariants.h"
#include "services/journal/event_journal.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ka {

StudioDecisionJournal::StudioDecisionJournal(std::shared_ptr<EventJournal> journal)
    : m_journal(std::move(journal)) {
    // Held, not looked up again at the end: the engine's registry may be
    // going by then.
    AdWatch::Ensure();
    AdInvariants::Ensure();
    m_watch = Services().Share<AdWatch>();
    m_checker = Services().Share<AdInvariants>();
    m_listener = m_watch->AddDecisionSink([journal = m_journal](const AdDecision& d) {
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
    m_checker->onReward = [journal = m_journal](const AdInvariants::RewardRow& r) {
        nlohmann::ordered_json p = {{"placement", r.placement},
                                    {"network", r.network},
                                    {"earned", r.earned},
                                    {"grant", r.grant}};
        journal->Append("studio", "reward", r.placement,
                        p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
}

StudioDecisionJournal::~StudioDecisionJournal() {
    m_checker->onReward = nullptr;
    m_watch->RemoveDecisionSink(m_listener);
}

} // namespace ka
