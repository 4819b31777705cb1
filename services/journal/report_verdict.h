#pragma once
// What an outside analytics or attribution service does with one report the
// game sent it, judged by the rules that service documents: kept as sent,
// kept with changes, replaced by an error report of its own, or dropped.
// The journal keeps the verdict beside the report as the game sent it.

#include <optional>
#include <string>
#include <string_view>

namespace ka {

enum class ReportOutcome { Accepted, Changed, Replaced, Dropped };

/// One documented rule a report broke: a stable id ("event_name_characters")
/// and what in the report broke it, for people.
struct RuleBreach {
    std::string rule;
    std::string detail;
};

struct ReportVerdict {
    ReportOutcome outcome = ReportOutcome::Accepted;
    /// The rule that decided the outcome; empty when accepted.
    std::string rule;
    std::string detail;
    /// What the service keeps instead, when it changed or replaced the
    /// report: its name and parameter text.
    std::optional<std::string> keptName;
    std::optional<std::string> keptParameters;

    /// A real service would drop or change it.
    bool Rejected() const { return outcome != ReportOutcome::Accepted; }

    static ReportVerdict Accept() { return {}; }
    static ReportVerdict Drop(RuleBreach breach) {
        ReportVerdict v;
        v.outcome = ReportOutcome::Dropped;
        v.rule = std::move(breach.rule);
        v.detail = std::move(breach.detail);
        return v;
    }
};

/// "accepted", "changed", "replaced", "dropped".
const char* ToString(ReportOutcome outcome);
std::optional<ReportOutcome> ParseReportOutcome(std::string_view text);

} // namespace ka
