/*
 * Turns a run's report lines into per-placement counts and prints them as a table. Add strips the
 * leading time, picks the line kind by its first word and raises counters in the row that At finds
 * or creates, while analytics lines go into a separate per-service map. Find and Text only read
 * what Add has gathered, so lines must be fed before either is useful.
 */
#include "harness/decision_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace ka {
namespace {

/// The value of `key=` among the space-separated words of `line`.
std::string Word(std::string_view line, std::string_view key) {
    // The equals sign must follow the key directly, so asking for "gate" skips "gates=x". A
    // missing key yields an empty string, the same as "gate=" does.
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view word = line.substr(at, end - at);
        if (word.size() > key.size() && word.substr(0, key.size()) == key &&
            word[key.size()] == '=')
            return std::string(word.substr(key.size() + 1));
        at = end + 1;
    }
    return {};
}

/// The line without its leading game time.
std::string_view Moment(std::string_view line) {
    // Only a leading digit marks a time: "12.5 ad placement=X" becomes "ad placement=X", while a
    // line that starts with a letter passes through whole.
    if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) != 0))
        if (auto space = line.find(' '); space != std::string_view::npos)
            return line.substr(space + 1);
    return line;
}

} // namespace

// The linear search keeps rows in order of first appearance, which Text prints. The returned
// reference lasts only until a later call appends a row, because the vector may then move its
// elements.
DecisionTable::Row& DecisionTable::At(const std::string& placement, const std::string& format) {
    for (auto& [name, row] : m_rows)
        if (name == placement) {
            // The first line that carries a format settles it; later ones don't overwrite it.
            if (row.format.empty()) row.format = format;
            return row;
        }
    m_rows.push_back({placement, Row{}});
    m_rows.back().second.format = format;
    return m_rows.back().second;
}

void DecisionTable::Add(std::string_view line) {
    const std::string_view moment = Moment(line);
    if (moment.starts_with("decision ")) {
        Row& row = At(Word(moment, "placement"), Word(moment, "format"));
        ++row.requested;
        const std::string outcome = Word(moment, "outcome");
        if (outcome == "shown")
            ++row.shown;
        else if (outcome == "failover")
            ++row.failOver;
        else if (outcome == "refused")
            ++row.refused[Word(moment, "gate")];
        else if (outcome == "kept")
            ++row.refused["kept"];
        else
            ++row.refused["pending"]; // requested, or handed, when the run ended
    } else if (moment.starts_with("ad ")) {
        ++At(Word(moment, "placement"), Word(moment, "format")).onScreen;
    } else if (moment.starts_with("analytics ")) {
        // Set even when no service is listed, so Text can tell "none" from a run without analytics
        // lines.
        m_analyticsSeen = true;
        // Every word after the total names a service and its count.
        std::size_t at = moment.find(' ', std::string_view("analytics rejected=").size());
        while (at != std::string_view::npos) {
            const std::size_t begin = at + 1;
            at = moment.find(' ', begin);
            // On the last word the position is npos, and the oversized length is clamped to the
            // end of the line.
            const std::string_view word = moment.substr(begin, at - begin);
            const std::size_t eq = word.find('=');
            if (eq == std::string_view::npos) continue;
            // Counts add up over several lines: "a=2" and later "a=3" leave 5.
            m_rejected[std::string(word.substr(0, eq))] +=
                std::atoi(std::string(word.substr(eq + 1)).c_str());
        }
    }
}

// The pointer goes stale once Add creates another row.
const DecisionTable::Row* DecisionTable::Find(std::string_view placement) const {
    for (const auto& [name, row] : m_rows)
        if (name == placement) return &row;
    return nullptr;
}

std::string DecisionTable::Text() const {
    // Gates are gathered over all rows first, so that each row prints the same columns, in
    // alphabetical order.
    std::set<std::string> gates;
    std::size_t width = 9; // "placement"
    for (const auto& [name, row] : m_rows) {
        width = std::max(width, name.size());
        for (const auto& [gate, n] : row.refused)
            gates.insert(gate);
    }
    std::string out;
    char cell[96];
    std::snprintf(cell, sizeof cell, "%-*s %-12s %9s %5s %8s %9s", static_cast<int>(width),
                  "placement", "format", "requested", "shown", "failover", "on-screen");
    out += cell;
    for (const std::string& gate : gates) {
        std::snprintf(cell, sizeof cell, " %*s",
                      static_cast<int>(std::max<std::size_t>(gate.size(), 5)), gate.c_str());
        out += cell;
    }
    out += '\n';
    for (const auto& [name, row] : m_rows) {
        std::snprintf(cell, sizeof cell, "%-*s %-12s %9d %5d %8d %9d", static_cast<int>(width),
                      name.c_str(), row.format.c_str(), row.requested, row.shown, row.failOver,
                      row.onScreen);
        out += cell;
        for (const std::string& gate : gates) {
            // A row that never met this gate prints 0, which keeps the columns aligned.
            auto it = row.refused.find(gate);
            std::snprintf(cell, sizeof cell, " %*d",
                          static_cast<int>(std::max<std::size_t>(gate.size(), 5)),
                          it == row.refused.end() ? 0 : it->second);
            out += cell;
        }
        out += '\n';
    }
    if (m_analyticsSeen) {
        out += "\nanalytics reports a real service would drop or change:";
        if (m_rejected.empty()) out += " none";
        out += '\n';
        for (const auto& [service, n] : m_rejected) {
            std::snprintf(cell, sizeof cell, "%-14s %9d\n", service.c_str(), n);
            out += cell;
        }
    }
    return out;
}

} // namespace ka
