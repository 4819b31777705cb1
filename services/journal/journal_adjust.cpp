/*
 * Builds a JSON object from the fields of each Adjust call and appends it to the journal as one
 * row. Ad revenue also goes through JudgeRevenue, whose result becomes the verdict of the row and
 * does not decide whether the row is written.
 */
#include "services/journal/journal_adjust.h"

#include "services/journal/event_journal.h"
#include "services/journal/journal_text.h"
#include "services/journal/revenue_rules.h"

namespace ka {

JournalAdjust::JournalAdjust(std::shared_ptr<EventJournal> journal)
    : m_journal(std::move(journal)) {}

void JournalAdjust::TrackAdRevenue(const AdjustAdRevenue& r) {
    const std::optional<RuleBreach> breach = JudgeRevenue(r.revenue, r.currency);
    m_journal->Append("adjust", "track_ad_revenue", r.source,
                      JsonObjectText()
                          .AddDouble("revenue", r.revenue)
                          .Add("currency", r.currency)
                          .Add("adRevenueNetwork", r.adRevenueNetwork)
                          .Add("adRevenueUnit", r.adRevenueUnit)
                          .Add("adRevenuePlacement", r.adRevenuePlacement)
                          .Text(),
                      breach ? ReportVerdict::Drop(*breach) : ReportVerdict::Accept());
}

void JournalAdjust::TrackThirdPartySharing(const AdjustThirdPartySharing& s) {
    JsonObjectText p;
    // Left out when unset, so a row tells "not given" from false.
    if (s.isEnabled) p.AddBool("isEnabled", *s.isEnabled);
    std::string options = "[";
    for (const AdjustGranularOption& o : s.granularOptions) {
        // The text starts as "[", so a size above 1 means an element is already there and needs a
        // comma. No options give "[]".
        if (options.size() > 1) options += ',';
        options += JsonObjectText()
                       .Add("partnerName", o.partnerName)
                       .Add("key", o.key)
                       .Add("value", o.value)
                       .Text();
    }
    // The array is already JSON text, hence AddRaw.
    p.AddRaw("granularOptions", options + "]");
    m_journal->Append("adjust", "track_third_party_sharing", "", p.Text());
}

} // namespace ka
