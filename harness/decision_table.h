#pragma once
// Tallies a run's report lines per placement: the requests the
// orchestrator decided on ("decision ..." lines, each recorded once its
// request reached its end), how each ended (on the screen through the
// network asked or its fail-over, or refused and by which gate, the
// networks' own refusals included), the adverts that reached the screen
// ("ad ..." lines), and the analytics reports each service would drop or
// change ("analytics rejected=N service=n ..."). `knockabout config
// simulate` prints it after the run.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

class DecisionTable {
public:
    struct Row {
        std::string format;
        int requested = 0;
        int shown = 0;    ///< on the screen through the network asked
        int failOver = 0; ///< on the screen through the fail-over network
        int onScreen = 0; ///< adverts of this placement the screen showed ("ad" lines)
        /// The other ends: refusals by gate name, "kept" (a banner already
        /// up), "pending" (no end by the end of the run).
        std::map<std::string, int> refused;
    };

    /// One line of the report, with or without its leading game time;
    /// lines of other kinds are ignored.
    void Add(std::string_view line);
    /// The row of `placement`, or nullptr when no line named it.
    const Row* Find(std::string_view placement) const;
    /// Rejected analytics reports per service, by service name.
    const std::map<std::string, int>& Rejected() const { return m_rejected; }
    /// A fixed-width table, one row per placement in order of first
    /// appearance, a column per other end that any request reached; then
    /// the rejected reports per service.
    std::string Text() const;

private:
    Row& At(const std::string& placement, const std::string& format);
    std::vector<std::pair<std::string, Row>> m_rows;
    std::map<std::string, int> m_rejected;
    bool m_analyticsSeen = false;
};

} // namespace ka
