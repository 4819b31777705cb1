/*
 * Reads rows of the event journal and prints them as text lines or as one JSON array. The
 * constructor binds the filters to members, and Run copies the given ones into a JournalQuery,
 * checks the data directory and lets EventJournal::Read do the selecting. The helpers at the top
 * turn one row's time, parameters and verdict into printable form; each output has its own verdict
 * helper. Finding no rows is a success: the text form prints nothing and the JSON form an empty
 * array.
 */
#include "app/events_command.h"

#include "app/cli_checks.h"

#include "runtime/data_directory.h"
#include "services/journal/event_journal.h"
#include "services/journal/journal_text.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace ka {
namespace {

/// "2026-12-25T00:18:21.123Z": the wall time of a row, in UTC.
std::string WallTime(int64_t micros) {
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[40];
    // strftime has no field for fractions of a second, so its returned length marks where the
    // milliseconds are appended.
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // Milliseconds are cut, not rounded: 1123456 microseconds are 1123 ms, and the remainder by
    // 1000 prints as .123 after second 1.
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(micros / 1000 % 1000));
    return buf;
}

/// The parameter text on one line: control characters are shown escaped.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative, fall
        // below 0x20 and be escaped. With it they pass unchanged, while a line break becomes \x0a.
        // A backslash already in the text is not escaped, so this form cannot be reversed with
        // certainty.
        if (static_cast<unsigned char>(ch) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(ch));
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

/// The verdict as a JSON value: null for a row no rule covers.
nlohmann::ordered_json VerdictJson(const std::optional<ReportVerdict>& verdict) {
    if (!verdict) return nullptr;
    nlohmann::ordered_json out = {{"outcome", ToString(verdict->outcome)}};
    // An accepted report has only "outcome"; readers of the JSON must not expect "rule", "detail"
    // or "kept" there.
    if (!verdict->Rejected()) return out;
    out["rule"] = verdict->rule;
    out["detail"] = verdict->detail;
    // What the service keeps instead; null when it keeps nothing.
    out["kept"] = nullptr;
    if (verdict->keptName)
        out["kept"] = {{"name", *verdict->keptName},
                       {"parameters", verdict->keptParameters.value_or("")}};
    return out;
}

/// " | replaced (event_name_characters: ...) -> "firebase_error" {...}":
/// what the service did with a report it would not keep as sent.
std::string VerdictText(const std::optional<ReportVerdict>& verdict) {
    // Both a row without a verdict and an accepted one add nothing to the line; only the JSON form
    // tells them apart.
    if (!verdict || !verdict->Rejected()) return {};
    std::string out = std::string(" | ") + ToString(verdict->outcome) + " (" + verdict->rule +
                      ": " + OneLine(verdict->detail) + ")";
    if (verdict->keptName) {
        out += " -> " + JsonQuoted(*verdict->keptName);
        // Kept parameters are shown only beside a kept name, and left out when empty so that no
        // stray space ends the line.
        if (verdict->keptParameters && !verdict->keptParameters->empty())
            out += " " + OneLine(*verdict->keptParameters);
    }
    return out;
}

} // namespace

EventsCommand::EventsCommand(CLI::App& app) {
    m_events = app.add_subcommand(
        "events", "Print the event journal: every call the analytics services received");
    // The list is checked while parsing, so a misspelt service is a usage error and not an empty
    // result.
    m_events
        ->add_option("--service", m_service,
                     "Only this service (gameanalytics, appmetrica, firebase, adjust, studio)")
        ->check(CLI::IsMember({"gameanalytics", "appmetrica", "firebase", "adjust", "studio"}));
    m_events->add_option("--name", m_name, "Only events of this name");
    // The check starts at 1, which leaves the initial 0 of m_tail free to mean that no limit was
    // given.
    m_events->add_option("--tail", m_tail, "Only the last N rows")
        ->check(WholeRange("a number of rows", 1, 1000000000));
    m_events->add_option("--data-dir", m_dataDir,
                         "Data directory (default $XDG_DATA_HOME/knockabout)");
    m_events->add_flag("--rejected", m_rejected,
                       "Only the reports a real service would drop or change, with what it does "
                       "and the rule that applies");
    m_events->add_flag("--json", m_json, "Print a JSON array of the rows");
}

bool EventsCommand::Chosen() const {
    return m_events->parsed();
}

int EventsCommand::Run() const {
    JournalQuery query;
    // Filters are set only when given. An empty --name therefore counts as no filter, not as a
    // search for events without a name.
    if (!m_service.empty()) query.service = m_service;
    if (!m_name.empty()) query.name = m_name;
    if (m_tail > 0) query.tail = m_tail;
    query.rejected = m_rejected;
    std::vector<JournalEntry> rows;
    std::string error;
    const std::filesystem::path dir = ResolveDataDirectory(m_dataDir);
    // With the error-code overload, a path that cannot be examined counts as missing and does not
    // throw.
    if (std::error_code ec; !std::filesystem::is_directory(dir, ec)) {
        // A mistyped --data-dir is not a journal without rows.
        std::fprintf(stderr, "knockabout: there is no data directory at %s\n", dir.c_str());
        return 1;
    }
    if (!EventJournal::Read(dir, query, rows, error)) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return 1;
    }
    if (m_json) {
        // The ordered type keeps the keys as written below, so every row starts with its sequence
        // and ends with its verdict.
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const JournalEntry& e : rows)
            out.push_back({{"sequence", e.sequence},
                           {"run", e.run},
                           {"wallTime", WallTime(e.wallTimeMicros)},
                           {"gameTime", e.gameTime},
                           {"service", e.service},
                           {"operation", e.operation},
                           {"name", e.name},
                           {"parameters", e.parameters},
                           {"verdict", VerdictJson(e.verdict)}});
        // Texts are the services' own; invalid UTF-8 is shown, not refused.
        std::printf(
            "%s\n",
            out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        return 0;
    }
    for (const JournalEntry& e : rows) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", e.gameTime);
        // The name is quoted, so spaces in it do not blur the columns. The separator before the
        // parameters is printed only when there are some, and the verdict text brings its own.
        std::printf("%lld %s run=%lld t=%s %s %s %s%s%s%s\n", static_cast<long long>(e.sequence),
                    WallTime(e.wallTimeMicros).c_str(), static_cast<long long>(e.run), time,
                    e.service.c_str(), e.operation.c_str(), JsonQuoted(e.name).c_str(),
                    e.parameters.empty() ? "" : " ", OneLine(e.parameters).c_str(),
                    VerdictText(e.verdict).c_str());
    }
    return 0;
}

} // namespace ka
