/*
 * Turns outcomes into words and back; parsing compares against ToString, so each word is spelled
 * in one place.
 */
#include "services/journal/report_verdict.h"

namespace ka {

const char* ToString(ReportOutcome outcome) {
    switch (outcome) {
    case ReportOutcome::Accepted:
        return "accepted";
    case ReportOutcome::Changed:
        return "changed";
    case ReportOutcome::Replaced:
        return "replaced";
    case ReportOutcome::Dropped:
        return "dropped";
    }
    return "?";
}

std::optional<ReportOutcome> ParseReportOutcome(std::string_view text) {
    // The match is exact: "Dropped" gives nullopt. A new outcome must join this list to be parsed.
    for (ReportOutcome o : {ReportOutcome::Accepted, ReportOutcome::Changed,
                            ReportOutcome::Replaced, ReportOutcome::Dropped})
        if (text == ToString(o)) return o;
    return std::nullopt;
}

} // namespace ka
