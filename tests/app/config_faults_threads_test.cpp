// The whole game over a broken configuration source. For each fault the
// real binary, on a fresh data directory whose cache holds the last good
// document (the one a healthy run fetched and kept), reaches its first level
// at the same game time as a run on the built-in document, completes its
// levels, and plays with the records that document left; where the cache is
// damaged as well, with the built-in ones. A source that hangs for good holds
// up neither the levels nor the exit.

#include "scenes/deployment_settings.h"
#include "services/desktop_remote_config.h"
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
std::filesystem::path WriteSettings(const test::TempDir& dir, float readTimeoutSeconds) {
    nlohmann::json settings =
        nlohmann::json::parse(test::ReadText(DeploymentSettings::DefaultFile()));
    settings["RemoteConfig"]["connectTimeoutSeconds"] = 5;
    settings["RemoteConfig"]["readTimeoutSeconds"] = readTimeoutSeconds;
    settings["RemoteConfig"]["maxBytes"] = 1 << 20;
    settings["Connectivity"]["probeUrl"] = "";
    const auto file = dir / "settings.json";
    std::ofstream(file) << settings.dump(2);
    return file;
}

/// Runs `knockabout play` headless for kLevels levels on `data`, with
/// `config` as the source ("" for the built-in document). Everything it
/// writes stays under `home`.
Played Play(const test::TempDir& home, const std::filesystem::path& data, const std::string& config,
            float readTimeoutSeconds = 5) {
    const std::filesystem::path settings = WriteSettings(home, readTimeoutSeconds);
    std::vector<std::string> args = {
        KA_KNOCKABOUT_BINARY,    "play",   "--headless", "--bot",      "--debug-logs", "--levels",
        std::to_string(kLevels), "--seed", "1",          "--data-dir", data.string(),  "--settings",
        settings.string()};
    if (!config.empty()) args.insert(args.end(), {"--config", config});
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

    const std::string outFile = (home / "stdout").string(), errFile = (home / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Played played;
    if (spawned != 0) {
        played.err = "cannot start " + std::string(argv[0]) + ": " + std::strerror(spawned);
        return played;
    }
    const auto giveUp = std::chrono::steady_clock::now() + kKillGuard;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return played;
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            played.killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!played.killed && WIFEXITED(status)) played.exitCode = WEXITSTATUS(status);
    played.out = test::ReadText(outFile);
    played.err = test::ReadText(errFile);
    return played;
}

/// The runs every fault is held against, made once: the built-in document,
/// and a healthy source whose answer the game caches.
class GameOverABrokenSource : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::TempDir home;
        const Played builtIn = Play(home, home / "builtin", "");
        ASSERT_EQ(builtIn.exitCode, 0) << builtIn.Says();
        s_onTime = new std::string(builtIn.LevelStart(1));
        ASSERT_FALSE(s_onTime->empty()) << builtIn.Says();
        ASSERT_EQ(builtIn.GameOverGates("remote-config: configuration").All(),
                  std::vector<std::string>(kLevels, kBuiltInGate))
            << builtIn.Says();

        test::LocalHttpServer healthy;
        healthy.Set(200, kGoodAnswer);
        const Played fetched = Play(home, home / "healthy", healthy.Url());
        ASSERT_EQ(fetched.exitCode, 0) << fetched.Says();
        ASSERT_EQ(fetched.LevelStart(1), *s_onTime) << fetched.Says();
        const Played::Gates gates = fetched.GameOverGates("remote-config: configuration fetched");
        ASSERT_TRUE(gates.arrived) << fetched.Says();
        EXPECT_FALSE(gates.after.empty()) << fetched.Says();
        EXPECT_EQ(gates.after, std::vector<std::string>(gates.after.size(), kGoodGate))
            << fetched.Says();
        s_goodCache =
            new std::string(test::ReadText(home / "healthy" / DesktopRemoteConfig::kCacheFileName));
        ASSERT_EQ(*s_goodCache, kGoodAnswer) << "the game keeps what it fetched";
    }
    static void TearDownTestSuite() {
        delete s_onTime;
        delete s_goodCache;
        s_onTime = s_goodCache = nullptr;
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
        EXPECT_EQ(run.LevelStart(1), *s_onTime) << what << "\n" << run.Says();
        for (int level = 1; level <= kLevels; ++level)
            EXPECT_TRUE(run.Completed(level)) << what << ": level " << level << "\n" << run.Says();
    }

    static inline std::string* s_onTime = nullptr;
    static inline std::string* s_goodCache = nullptr;
    test::TempDir home;
    int m_runs = 0;
};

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
    for (const Fault& f : faults) {
        std::optional<test::FaultyHttpServer> faulty;
        std::optional<test::LocalHttpServer> plain;
        std::string url = test::FaultyHttpServer::DownUrl();
        if (f.faulty) {
            faulty.emplace(*f.faulty);
            url = faulty->Url();
        } else if (f.status != 0) {
            plain.emplace();
            plain->Set(f.status, f.body);
            url = plain->Url();
        }
        const auto data = DataWithCache(*s_goodCache);
        const Played run = Play(home, data, url);
        ExpectOnTime(run, f.what);
        const Played::Gates gates =
            run.GameOverGates("remote-config: configuration cached from an earlier fetch");
        ASSERT_TRUE(gates.arrived) << f.what << ": the cache never stood in\n" << run.Says();
        // Before the fallback came in the built-in records served; from then
        // on, the last good document's.
        EXPECT_EQ(gates.before, std::vector<std::string>(gates.before.size(), kBuiltInGate))
            << f.what;
        EXPECT_FALSE(gates.after.empty()) << f.what << "\n" << run.Says();
        EXPECT_EQ(gates.after, std::vector<std::string>(gates.after.size(), kGoodGate))
            << f.what << "\n"
            << run.Says();
        EXPECT_EQ(test::ReadText(data / DesktopRemoteConfig::kCacheFileName), *s_goodCache)
            << f.what << ": the last good document is kept for the next start";
    }
}

TEST_F(GameOverABrokenSource, ADamagedCacheWithTheSourceDownLeavesTheBuiltInRecords) {
    const std::string damaged[] = {
        s_goodCache->substr(0, s_goodCache->size() / 2),
        std::string("\0\xff\x01{", 4),
        "",
        R"({"RemoteJsonValues":"{\"Interstitial\":{\"GameOverScreen_Interstitial\":"})",
    };
    for (const std::string& cache : damaged) {
        const std::string what = "cache of " + std::to_string(cache.size()) + " bytes";
        const Played run = Play(home, DataWithCache(cache), test::FaultyHttpServer::DownUrl());
        ExpectOnTime(run, what);
        const Played::Gates gates = run.GameOverGates("ads: remote configuration fetch failed");
        ASSERT_TRUE(gates.arrived) << what << "\n" << run.Says();
        EXPECT_EQ(gates.All(), std::vector<std::string>(kLevels, kBuiltInGate)) << what << "\n"
                                                                                << run.Says();
    }
}

TEST_F(GameOverABrokenSource, ASourceThatNeverAnswersHoldsUpNeitherTheLevelsNorTheExit) {
    // Headers, then nothing for as long as this test lives; the read
    // timeout is far beyond it, so the fetch is outstanding throughout. Had
    // the game or its exit waited on it, the kill guard would end the run.
    test::FaultyHttpServer hanging(test::Fault::HangAfterHeaders);
    const Played run = Play(home, DataWithCache(*s_goodCache), hanging.Url(), 3600);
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
