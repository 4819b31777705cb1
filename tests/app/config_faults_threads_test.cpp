// The whole game over a broken configuration source. For each fault the
// real binary, on a fresh data directory whose cache holds the last good
// document (the one a healthy run fetched and kept), reaches its first level
// at the same game time as a run on the built-in document, completes its
// levels, and plays with the records that document left; where the cache is
// damaged as well, with the built-in ones. A source that hangs for good holds
// up neither the levels nor the exit. The runs of a test are played side by
// side, each in its own process with its own source and data directory, and
// the run on the built-in document they are held against among them.

#include "scenes/deployment_settings.h"
#include "services/desktop/desktop_remote_config.h"
#include "support/faulty_http_server.h"
#include "support/local_http_server.h"
#include "support/read_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ka {
namespace {

constexpr int kLevels = 2;
/// Bounds a run that hangs; it measures nothing.
constexpr auto kKillGuard = std::chrono::seconds(120);

/// The gate of the game-over interstitial in the first levels: the built-in
/// document keeps it for level 3 and up, the last good document switches it
/// off.
constexpr const char* kBuiltInGate = "level_threshold";
constexpr const char* kGoodGate = "placement_off";
const std::string kGoodAnswer =
    R"({"RemoteJsonValues":"{\"Interstitial\":{\"GameOverScreen_Interstitial\":{\"AdByLevel\":false,\"AdStatus\":false}}}"})";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// What a run of the game printed, and how it ended.
struct Played {
    bool killed = false;
    int exitCode = -1;
    std::string out, err;

    /// The game time the bot's report gives the level's start, or "".
    std::string LevelStart(int level) const {
        const std::string tail = " level-start level=" + std::to_string(level) + " ";
        for (const std::string& line : Lines(out))
            if (const auto at = line.find(tail); at != std::string::npos) return line.substr(0, at);
        return "";
    }
    bool Completed(int level) const {
        const std::string tail = " level-complete level=" + std::to_string(level);
        for (const std::string& line : Lines(out))
            if (line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    /// The game-over interstitial's gates as the ad layer's log gives them
    /// in order, split at the moment the remote configuration's outcome was
    /// logged (`arrival`, a piece of that line): those before it and those
    /// after. The log is one stream of the main thread, so the split is
    /// exact however the fetch was timed against the frames.
    struct Gates {
        bool arrived = false;
        std::vector<std::string> before, after;
        std::vector<std::string> All() const {
            std::vector<std::string> all = before;
            all.insert(all.end(), after.begin(), after.end());
            return all;
        }
    };
    Gates GameOverGates(const std::string& arrival) const {
        Gates gates;
        const std::string decision = "ads: decision placement=GameOverScreen_Interstitial ";
        for (const std::string& line : Lines(err)) {
            if (line.find(arrival) != std::string::npos) gates.arrived = true;
            if (line.find(decision) == std::string::npos) continue;
            const auto gate = line.find(" gate=");
            const auto end = line.find(' ', gate + 6);
            const std::string name =
                gate == std::string::npos
                    ? "shown"
                    : line.substr(gate + 6, end == std::string::npos ? end : end - gate - 6);
            (gates.arrived ? gates.after : gates.before).push_back(name);
        }
        return gates;
    }
    std::string Says() const { return "stdout:\n" + out + "\nstderr:\n" + err; }
};

/// The game's own settings with this test's timeouts, and no connectivity
/// probe (a bot run does without one; nothing may leave 127.0.0.1).
std::filesystem::path WriteSettings(const test::TempDir& dir, const std::string& name,
                                    float readTimeoutSeconds) {
    nlohmann::json settings =
        nlohmann::json::parse(test::ReadText(DeploymentSettings::DefaultFile()));
    settings["RemoteConfig"]["connectTimeoutSeconds"] = 5;
    settings["RemoteConfig"]["readTimeoutSeconds"] = readTimeoutSeconds;
    settings["RemoteConfig"]["maxBytes"] = 1 << 20;
    settings["Connectivity"]["probeUrl"] = "";
    const auto file = dir / name;
    std::ofstream(file) << settings.dump(2);
    return file;
}

/// One run of `knockabout play` headless for kLevels levels on `data`, with
/// `config` as the source ("" for the built-in document).
struct GameRun {
    std::filesystem::path data;
    std::string config;
    float readTimeoutSeconds = 5;
};

/// A started run: its process and where its output goes.
struct Started {
    pid_t pid = -1;
    std::string outFile, errFile;
    std::string failedToStart;
};

/// Starts `run`; what it writes outside its data directory stays under
/// `home`, in files named after that directory.
Started Start(const test::TempDir& home, const GameRun& run) {
    const std::string name = run.data.filename().string();
    const std::filesystem::path settings =
        WriteSettings(home, name + ".settings.json", run.readTimeoutSeconds);
    std::vector<std::string> args = {KA_KNOCKABOUT_BINARY,
                                     "play",
                                     "--headless",
                                     "--bot",
                                     "--debug-logs",
                                     "--levels",
                                     std::to_string(kLevels),
                                     "--seed",
                                     "1",
                                     "--data-dir",
                                     run.data.string(),
                                     "--settings",
                                     settings.string()};
    if (!run.config.empty()) args.insert(args.end(), {"--config", run.config});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The environment as given (sanitizer options included), but never the
    // player's own directories.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("HOME=") && !v.starts_with("XDG_DATA_HOME=") &&
            !v.starts_with("TMPDIR="))
            env.emplace_back(v);
    }
    std::filesystem::create_directories(home / "tmp");
    env.push_back("HOME=" + home.Path().string());
    env.push_back("XDG_DATA_HOME=" + (home / "xdg").string());
    env.push_back("TMPDIR=" + (home / "tmp").string());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    Started started;
    started.outFile = (home / (name + ".stdout")).string();
    started.errFile = (home / (name + ".stderr")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, started.outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, started.errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned =
        posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        started.pid = -1;
        started.failedToStart =
            "cannot start " + std::string(argv[0]) + ": " + std::strerror(spawned);
    }
    return started;
}

/// Waits for a started run, killing it past `giveUp`.
Played Finish(const Started& started, std::chrono::steady_clock::time_point giveUp) {
    Played played;
    if (started.pid < 0) {
        played.err = started.failedToStart;
        return played;
    }
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(started.pid, &status, WNOHANG);
        if (done == started.pid) break;
        if (done < 0) return played;
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(started.pid, SIGKILL);
            waitpid(started.pid, &status, 0);
            played.killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!played.killed && WIFEXITED(status)) played.exitCode = WEXITSTATUS(status);
    played.out = test::ReadText(started.outFile);
    played.err = test::ReadText(started.errFile);
    return played;
}

/// Plays every run at once and gives what each printed, in order. Each run
/// reads its own clock of game time, so how they share the processor
/// changes no level's start or end.
std::vector<Played> PlayAll(const test::TempDir& home, const std::vector<GameRun>& runs) {
    std::vector<Started> started;
    for (const GameRun& run : runs)
        started.push_back(Start(home, run));
    const auto giveUp = std::chrono::steady_clock::now() + kKillGuard;
    std::vector<Played> played;
    for (const Started& s : started)
        played.push_back(Finish(s, giveUp));
    return played;
}

/// Every test holds its runs against one on the built-in document, played
/// beside them.
class GameOverABrokenSource : public ::testing::Test {
protected:
    /// Plays `runs` and, beside them, a run on the built-in document; checks
    /// that one and keeps the game time of its first level's start.
    std::vector<Played> PlayBesideTheBuiltIn(std::vector<GameRun> runs) {
        runs.push_back({home / "builtin", ""});
        std::vector<Played> played = PlayAll(home, runs);
        const Played builtIn = played.back();
        played.pop_back();
        EXPECT_EQ(builtIn.exitCode, 0) << builtIn.Says();
        onTime = builtIn.LevelStart(1);
        EXPECT_FALSE(onTime.empty()) << builtIn.Says();
        EXPECT_EQ(builtIn.GameOverGates("remote-config: configuration").All(),
                  std::vector<std::string>(kLevels, kBuiltInGate))
            << builtIn.Says();
        return played;
    }

    /// A fresh data directory with `cache` as its cache file.
    std::filesystem::path DataWithCache(const std::string& cache) {
        const auto dir = home / ("data" + std::to_string(m_runs++));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / DesktopRemoteConfig::kCacheFileName, std::ios::binary) << cache;
        return dir;
    }
    /// The run reached its first level on time and completed every level.
    void ExpectOnTime(const Played& run, const std::string& what) {
        ASSERT_FALSE(run.killed) << what << ": still running after the kill guard\n" << run.Says();
        EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.Says();
        EXPECT_FALSE(onTime.empty());
        EXPECT_EQ(run.LevelStart(1), onTime) << what << "\n" << run.Says();
        for (int level = 1; level <= kLevels; ++level)
            EXPECT_TRUE(run.Completed(level)) << what << ": level " << level << "\n" << run.Says();
    }

    test::TempDir home;
    std::string onTime; ///< the built-in run's first level start
    int m_runs = 0;
};

TEST_F(GameOverABrokenSource, AHealthySourceIsFetchedAndKeptForTheNextStart) {
    test::LocalHttpServer healthy;
    healthy.Set(200, kGoodAnswer);
    const std::vector<Played> played = PlayBesideTheBuiltIn({{home / "healthy", healthy.Url()}});
    const Played& fetched = played[0];
    ExpectOnTime(fetched, "a healthy source");
    const Played::Gates gates = fetched.GameOverGates("remote-config: configuration fetched");
    ASSERT_TRUE(gates.arrived) << fetched.Says();
    EXPECT_FALSE(gates.after.empty()) << fetched.Says();
    EXPECT_EQ(gates.after, std::vector<std::string>(gates.after.size(), kGoodGate))
        << fetched.Says();
    // What the other tests put in the cache as the last good document.
    EXPECT_EQ(test::ReadText(home / "healthy" / DesktopRemoteConfig::kCacheFileName), kGoodAnswer)
        << "the game keeps what it fetched";
}

/// A source that gives nothing usable, at once or within the timeouts.
struct Fault {
    const char* what;
    std::optional<test::Fault> faulty; ///< the misbehaving server, if any
    int status;                        ///< else a plain server's answer...
    std::string body;                  ///< ...with this body; neither: down
};

TEST_F(GameOverABrokenSource, EachFaultLeavesTheRecordsOfTheLastGoodDocument) {
    const Fault faults[] = {
        {"the source is down", std::nullopt, 0, ""},
        {"drops the connection mid-body", test::Fault::DropMidBody, 0, ""},
        {"answers 500", std::nullopt, 500, kGoodAnswer},
        {"redirects to itself", test::Fault::RedirectLoop, 0, ""},
        {"sends 50 MB", test::Fault::Endless, 0, ""},
        {"sends a document that is not JSON", std::nullopt, 200,
         R"({"RemoteJsonValues":"<html>sign in to the hotel wifi</html>"})"},
    };
    std::vector<std::unique_ptr<test::FaultyHttpServer>> faulty;
    std::vector<std::unique_ptr<test::LocalHttpServer>> plain;
    std::vector<GameRun> runs;
    for (const Fault& f : faults) {
        std::string url = test::FaultyHttpServer::DownUrl();
        if (f.faulty) {
            faulty.push_back(std::make_unique<test::FaultyHttpServer>(*f.faulty));
            url = faulty.back()->Url();
        } else if (f.status != 0) {
            plain.push_back(std::make_unique<test::LocalHttpServer>());
            plain.back()->Set(f.status, f.body);
            url = plain.back()->Url();
        }
        runs.push_back({DataWithCache(kGoodAnswer), url});
    }
    const std::vector<Played> played = PlayBesideTheBuiltIn(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const char* what = faults[i].what;
        const Played& run = played[i];
        ExpectOnTime(run, what);
        const Played::Gates gates =
            run.GameOverGates("remote-config: configuration cached from an earlier fetch");
        EXPECT_TRUE(gates.arrived) << what << ": the cache never stood in\n" << run.Says();
        // Before the fallback came in the built-in records served; from then
        // on, the last good document's.
        EXPECT_EQ(gates.before, std::vector<std::string>(gates.before.size(), kBuiltInGate))
            << what;
        EXPECT_FALSE(gates.after.empty()) << what << "\n" << run.Says();
        EXPECT_EQ(gates.after, std::vector<std::string>(gates.after.size(), kGoodGate))
            << what << "\n"
            << run.Says();
        EXPECT_EQ(test::ReadText(runs[i].data / DesktopRemoteConfig::kCacheFileName), kGoodAnswer)
            << what << ": the last good document is kept for the next start";
    }
}

TEST_F(GameOverABrokenSource, ADamagedCacheWithTheSourceDownLeavesTheBuiltInRecords) {
    const std::string good = kGoodAnswer;
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),
        std::string("\0\xff\x01{", 4),
        "",
        R"({"RemoteJsonValues":"{\"Interstitial\":{\"GameOverScreen_Interstitial\":"})",
    };
    std::vector<GameRun> runs;
    for (const std::string& cache : damaged)
        runs.push_back({DataWithCache(cache), test::FaultyHttpServer::DownUrl()});
    const std::vector<Played> played = PlayBesideTheBuiltIn(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string what = "cache of " + std::to_string(damaged[i].size()) + " bytes";
        const Played& run = played[i];
        ExpectOnTime(run, what);
        const Played::Gates gates = run.GameOverGates("ads: remote configuration fetch failed");
        EXPECT_TRUE(gates.arrived) << what << "\n" << run.Says();
        EXPECT_EQ(gates.All(), std::vector<std::string>(kLevels, kBuiltInGate)) << what << "\n"
                                                                                << run.Says();
    }
}

TEST_F(GameOverABrokenSource, ASourceThatNeverAnswersHoldsUpNeitherTheLevelsNorTheExit) {
    // Headers, then nothing for as long as this test lives; the read
    // timeout is far beyond it, so the fetch is outstanding throughout. Had
    // the game or its exit waited on it, the kill guard would end the run.
    test::FaultyHttpServer hanging(test::Fault::HangAfterHeaders);
    const std::vector<Played> played =
        PlayBesideTheBuiltIn({{DataWithCache(kGoodAnswer), hanging.Url(), 3600}});
    const Played& run = played[0];
    ExpectOnTime(run, "hangs after the headers");
    EXPECT_GE(hanging.requests.load(), 1) << "the fetch was made";
    for (const char* outcome :
         {"remote-config: configuration", "remote configuration fetch failed"})
        EXPECT_EQ(run.err.find(outcome), std::string::npos) << "the fetch was still outstanding\n"
                                                            << run.Says();
    // Nothing came, so the records are the built-in ones the game starts
    // with; the cache stands in only once a fetch gives up.
    const Played::Gates gates = run.GameOverGates("remote-config: configuration");
    EXPECT_EQ(gates.before, std::vector<std::string>(kLevels, kBuiltInGate)) << run.Says();
}

} // namespace
} // namespace ka
