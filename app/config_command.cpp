/*
 * Implements the check, diff and simulate tools over ad configuration documents. The constructor
 * binds the options to members, parsing fills them, and Run then picks the tool by the subcommand
 * that was parsed. Simulate divides again into many players, one run reported as JSON, or one run
 * played in this process and reported as text. Every document is read through ReadFile, and an
 * unreadable one ends the command with code 2. Findings in a document are reported but do not stop
 * a simulation.
 */
#include "app/config_command.h"

#include "app/cli_checks.h"
#include "app/play_command.h"
#include "harness/config_check.h"
#include "harness/decision_table.h"
#include "runtime/file_text.h"
#include "scenes/ad_layer.h"
#include "services/desktop/desktop_remote_config.h"
#include "studio/fleet_simulation.h"
#include "studio/fleet_summary.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace ka {
namespace {

/// The file's text, or nothing with a message on stderr.
std::optional<std::string> ReadFile(const std::string& path) {
    // The limit the game's own reader of the file sets, so that the three
    // commands and `play --config` take the same files.
    std::string text;
    // ReadRegularFile returns the reason of a failure, and an empty reason means that `text` was
    // filled.
    if (std::string why = ReadRegularFile(path, text, DesktopRemoteConfigOptions().maxBytes);
        !why.empty()) {
        std::fprintf(stderr, "knockabout: %s\n", why.c_str());
        return std::nullopt;
    }
    return text;
}

} // namespace

// The options keep references to this object's members, so it must stay at the same address until
// parsing is done.
ConfigCommand::ConfigCommand(CLI::App& app) {
    m_config = app.add_subcommand("config", "Check, compare or dry-run a remote ad configuration");
    // Exactly one tool per command line. That is what lets the tools share m_file and m_json
    // without overwriting each other's values.
    m_config->require_subcommand(1);
    m_check = m_config->add_subcommand(
        "check", "Find what the game would ignore, refuse or replace in a document (exit 1 on "
                 "errors)");
    m_check->add_option("file", m_file, "An app configuration or a bare document")->required();
    m_check->add_flag("--json", m_json, "Print the findings as a JSON array");
    m_diff = m_config->add_subcommand(
        "diff", "The fields that differ once each document is read over the built-in one");
    m_diff->add_option("a", m_file, "First document")->required();
    m_diff->add_option("b", m_other, "Second document")->required();
    m_simulate = m_config->add_subcommand(
        "simulate", "Let the headless bot play against the document with the simulated networks");
    m_simulate->add_option("file", m_file, "An app configuration or a bare document")->required();
    m_simulate
        ->add_option("--levels", m_levels,
                     "Levels the bot completes (3); with --players, the longest session (12)")
        ->check(WholeRange("a number of levels", 1, PlayOptions::kMaxLevels));
    // m_seed stays empty when the option is absent, so each kind of run can choose what a missing
    // seed means.
    m_simulate->add_option("--seed", m_seed, "Seed of the run (with --players, of the players)");
    // Kept in a variable because --compare and --jobs below name it as the option they need;
    // without --players, giving either is a usage error.
    CLI::Option* players =
        m_simulate
            ->add_option("--players", m_players,
                         "Play this many simulated players, each with a profile of their own, "
                         "in parallel")
            ->check(WholeRange("a number of players", 1, 100000));
    m_simulate
        ->add_option("--compare", m_compare,
                     "A second document the same players play, for a paired comparison")
        ->needs(players);
    // The range starts at 1, so the initial 0 of m_jobs can only mean that the option was not
    // given.
    m_simulate->add_option("--jobs", m_jobs, "Runs at once (default: the machine's cores)")
        ->check(WholeRange("a number of runs", 1, 1024))
        ->needs(players);
    m_simulate->add_flag("--json", m_json, "Print the figures as JSON");
    m_simulate->add_option("--ads-sim", m_adsSim,
                           "Set a simulated ad network's behaviour, e.g. "
                           "admob.interstitial.fill=0.5 (repeatable)");
}

bool ConfigCommand::Chosen() const {
    return m_config->parsed();
}

int ConfigCommand::Run() const {
    if (m_check->parsed()) return Check();
    if (m_diff->parsed()) return Diff();
    // No test is needed for simulate: parsing has already refused a command line with none of the
    // three tools.
    return Simulate();
}

// The exit code follows the errors alone, in both output forms: a document with only warnings
// returns 0.
int ConfigCommand::Check() const {
    const std::optional<std::string> text = ReadFile(m_file);
    if (!text) return 2;
    const std::vector<ConfigFinding> findings = CheckConfigDocument(*text, BuiltInRemoteDocument());
    if (m_json) {
        std::printf("%s\n", FindingsJson(findings).c_str());
    } else {
        for (const ConfigFinding& f : findings)
            std::printf("%s\n", FormatFinding(f).c_str());
        // What is not an error is counted as a warning, so 5 findings with 2 errors print "2
        // error(s), 3 warning(s)".
        std::size_t errors = 0;
        for (const ConfigFinding& f : findings)
            errors += f.severity == ConfigFinding::Severity::Error;
        std::printf("%zu error(s), %zu warning(s)\n", errors, findings.size() - errors);
    }
    return HasErrors(findings) ? 1 : 0;
}

// Differences are output, not failure: the code is 0 whether or not any are found, and 1 only when
// the documents cannot be compared. The file names are passed along with the texts.
int ConfigCommand::Diff() const {
    const std::optional<std::string> a = ReadFile(m_file);
    if (!a) return 2;
    const std::optional<std::string> b = ReadFile(m_other);
    if (!b) return 2;
    std::vector<ConfigDifference> differences;
    std::string error;
    if (!DiffConfigDocuments(*a, *b, BuiltInRemoteDocument(), differences, error, m_file,
                             m_other)) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return 1;
    }
    for (const ConfigDifference& d : differences)
        std::printf("%s: %s -> %s\n", d.path.c_str(), d.before.c_str(), d.after.c_str());
    return 0;
}

int ConfigCommand::SimulatePlayers() const {
    FleetRequest request;
    const std::optional<std::string> a = ReadFile(m_file);
    if (!a) return 2;
    // The order matters to the reader of the figures: the document under test is first, the one
    // from --compare second.
    request.documents.push_back({m_file, *a});
    if (!m_compare.empty()) {
        const std::optional<std::string> b = ReadFile(m_compare);
        if (!b) return 2;
        request.documents.push_back({m_compare, *b});
    }
    // Errors are only announced, and on stderr, so that stdout still holds nothing but the figures
    // when --json is given.
    for (const FleetDocument& d : request.documents)
        if (HasErrors(CheckConfigDocument(d.text, BuiltInRemoteDocument())))
            std::fprintf(stderr,
                         "knockabout: %s has errors (knockabout config check %s); its players "
                         "play on the built-in document\n",
                         d.name.c_str(), d.name.c_str());
    request.players = m_players;
    // m_levels starts at 3, the default for a single run, so its value cannot tell whether the
    // option was given. The count can: "--players 50" plays up to 12 levels, "--players 50
    // --levels 3" up to 3.
    request.levels = m_simulate->count("--levels") ? m_levels : 12;
    // A missing seed becomes 1, so repeated commands without --seed ask for the same players.
    request.seed = m_seed.value_or(1);
    request.jobs = m_jobs;
    request.adsSim = m_adsSim;
    std::error_code ec;
    // The kernel's link gives the path of the running executable, however the program was started;
    // argv[0] could be a bare name found through PATH. It exists only where /proc is mounted.
    request.binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "knockabout: cannot find this program's own file\n");
        return 1;
    }
    // A long comparison says how far it is, where a person watches.
    const bool watched = isatty(STDERR_FILENO) != 0;
    // The carriage return rewrites a single line, which works on a terminal but would fill a
    // redirected log with fragments. The line break comes only after the last run, so that later
    // messages start on a fresh line.
    if (watched)
        request.progress = [](std::size_t done, std::size_t total) {
            std::fprintf(stderr, "\rplayed %zu of %zu runs", done, total);
            if (done == total) std::fprintf(stderr, "\n");
        };
    const FleetResult result = SimulateFleet(request);
    if (!result.error.empty()) {
        std::fprintf(stderr, "knockabout: %s\n", result.error.c_str());
        return 1;
    }
    if (m_json)
        std::printf("%s\n", FleetJson(result.documents, result.paired, request.players,
                                      request.levels, request.seed)
                                .c_str());
    else
        std::printf("%s", FleetText(result.documents, result.paired).c_str());
    // Runs that failed do not hold back the figures of the others: these are printed first, then
    // the failures are summed over the documents and turn the exit code to 1.
    int failed = 0;
    for (const DocumentFigures& d : result.documents)
        failed += d.failedRuns;
    if (failed > 0) std::fprintf(stderr, "knockabout: %d run(s) gave nothing to count\n", failed);
    return failed > 0 ? 1 : 0;
}

// The JSON is printed even when the run ended in an error, so check the exit code as well. Without
// an error, the code is the one the played run returned.
int ConfigCommand::SimulateJson() const {
    const std::optional<std::string> text = ReadFile(m_file);
    if (!text) return 2;
    std::error_code ec;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "knockabout: cannot find this program's own file\n");
        return 1;
    }
    const PlayerOutcome run =
        DryRunOne({m_file, *text}, m_levels, m_seed.value_or(1), m_adsSim, binary);
    std::printf("%s\n", DryRunJson(run).c_str());
    return run.error.empty() ? run.exitCode : 1;
}

// The order of the first two tests matters: with both --players and --json, SimulatePlayers must
// win, and it handles m_json itself.
int ConfigCommand::Simulate() const {
    if (m_players > 0) return SimulatePlayers();
    if (m_json) return SimulateJson();
    const std::optional<std::string> text = ReadFile(m_file);
    if (!text) return 2;
    const std::vector<ConfigFinding> findings = CheckConfigDocument(*text, BuiltInRemoteDocument());
    std::size_t errors = 0;
    for (const ConfigFinding& f : findings)
        errors += f.severity == ConfigFinding::Severity::Error;
    if (!findings.empty())
        std::printf("knockabout: the document has %zu error(s) and %zu warning(s) (knockabout "
                    "config check %s)%s\n",
                    errors, findings.size() - errors, m_file.c_str(),
                    errors ? "; the game reads none of it and plays on the built-in document" : "");
    // The game takes an app configuration; a bare document is wrapped in one.
    const ExtractedDocument document = ExtractDocument(*text);
    // A relative TMPDIR is passed over in favour of /tmp, so the paths made below are always
    // absolute.
    const char* tmp = std::getenv("TMPDIR");
    std::string dirPattern =
        std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/knockabout-simulate-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and dirPattern holds the real name only after this call.
    if (!mkdtemp(dirPattern.data())) {
        std::fprintf(stderr, "knockabout: cannot make a temporary directory\n");
        return 1;
    }
    const std::filesystem::path dir = dirPattern;
    const std::filesystem::path config = dir / "config.json";
    {
        // The inner scope closes the stream, and so flushes the file, before RunPlay reads it.
        std::ofstream out(config, std::ios::binary);
        // A document that could not be extracted leaves an empty app configuration, which carries
        // no remote values. Parsing is attempted only when extraction reported no error.
        out << (document.error.empty()
                    ? nlohmann::json{{"RemoteJsonValues", nlohmann::json::parse(document.document)}}
                          .dump()
                    : std::string("{}"));
    }
    PlayOptions play;
    play.headless = true;
    play.bot = true;
    play.levels = m_levels;
    // Passed on as it is, so a missing seed stays missing here, while the other two kinds of run
    // put 1 in its place.
    play.seed = m_seed;
    play.config = config.string();
    // The log names the studio's document, and the run plays on a data
    // directory of its own that goes with the copy, so that one document
    // and seed print the same lines every time.
    play.configName = m_file;
    play.dataDir = (dir / "data").string();
    play.adsSim = m_adsSim;
    DecisionTable table;
    // The observer holds a reference to `table`, which therefore has to outlive the RunPlay call.
    // Its lines build up there and are printed as one table after the run.
    play.reportObserver = [&table](const std::string& line) { table.Add(line); };
    const int code = RunPlay(play);
    std::error_code ec;
    // Uses the overload that reports through `ec`, so a failed clean-up neither throws nor changes
    // the result of the run.
    std::filesystem::remove_all(dir, ec);
    std::printf("\n%s", table.Text().c_str());
    // The run's journal went with its temporary directory.
    if (!table.Rejected().empty())
        std::printf("(after a bot run with --data-dir DIR, knockabout events --data-dir DIR "
                    "--rejected lists each with the rule it breaks)\n");
    return code;
}

} // namespace ka
