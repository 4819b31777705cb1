#include "app/play_command.h"

#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "harness/punch_bot.h"
#include "harness/run_report.h"
#include "platform/engine.h"
#include "player/splash.h"
#include "runtime/assets_directory.h"
#include "runtime/data_directory.h"
#include "runtime/data_directory_lock.h"
#include "runtime/engine_setup.h"
#include "runtime/input/input_system.h"
#include "runtime/prefab_preparse.h"
#include "runtime/prefs_sqlite.h"
#include "runtime/process_memory.h"
#include "runtime/render/render_system.h"
#include "runtime/window/window.h"
#include "scenes/ad_layer.h"
#include "scenes/ad_simulation.h"
#include "scenes/analytics_wiring.h"
#include "scenes/consent_wiring.h"
#include "scenes/deployment_settings.h"
#include "scenes/dev/dev_punch_keys.h"
#include "scenes/dev/free_mode_switch.h"
#include "scenes/gameplay_scene.h"
#include "scenes/max_simulation.h"
#include "scenes/sandbox_scene.h"
#include "scenes/splash_scene.h"
#include "scenes/ui/save_status_toast.h"
#include "scenes/ui/turn_phone_screen.h"
#include "scenes/ui/vibration_cue.h"
#include "services/ads/ad_invariants.h"
#include "services/desktop/desktop_android_host.h"
#include "services/desktop/desktop_browser.h"
#include "services/desktop/desktop_remote_config.h"
#include "services/desktop/desktop_review.h"

#ifdef __EMSCRIPTEN__
#include "runtime/web_page.h"
#include "services/web_browser.h"
#endif

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <unistd.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Ends a windowed run once enough game time has passed.
class QuitAfter final : public EngineSystem {
public:
    explicit QuitAfter(double seconds) : m_seconds(seconds) {}
    void EndOfFrame() override {
        if (Time::TimeSinceStart() + Time::DeltaTime() >= m_seconds) Application::Quit();
    }

private:
    double m_seconds;
};

/// Set by SIGTERM or SIGINT; the frame loop then ends the run as a quit
/// would, so that a temporary data directory is removed and the journal
/// flushed. The one flag a signal handler may touch.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

/// Ends the run at the next frame once a stop signal came.
class StopOnSignal final : public EngineSystem {
public:
    void PollInput() override {
        if (g_stopSignal == 0 || m_said) return;
        m_said = true;
        std::fprintf(stderr, "knockabout: stopped by signal %d; the run ends here\n",
                     static_cast<int>(g_stopSignal));
        Application::Quit();
    }

private:
    bool m_said = false;
};

/// The settings file with the run's own switches on top; nullopt (and a
/// message) when the file cannot be used.
std::optional<DeploymentSettings> LoadSettings(const PlayOptions& options) {
    std::string error;
    const std::filesystem::path file = options.settingsFile.empty()
                                           ? DeploymentSettings::DefaultFile()
                                           : std::filesystem::path(options.settingsFile);
    std::optional<DeploymentSettings> settings = DeploymentSettings::Load(file, error);
    if (!settings) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return std::nullopt;
    }
    if (options.testAds) settings->Set("RemoteValues", "TestAds", "true");
    if (options.debugLogs) settings->Set("RemoteValues", "ShowDebugLogs", "true");
    return settings;
}

/// Leaves the app for the background at moments of unscaled game time and
/// comes back a while after each, as a player pressing home would. A moment
/// that falls while the app is away is part of that absence.
class BackgroundAt final : public EngineSystem {
public:
    BackgroundAt(std::vector<double> moments, double seconds)
        : m_moments(std::move(moments)), m_seconds(seconds) {
        std::sort(m_moments.begin(), m_moments.end());
    }
    void PollInput() override {
        InputSystem* input = InputSystem::Find();
        if (!input) return;
        const double now = Time::UnscaledTime();
        if (m_away && now >= m_until) {
            input->SetAppPaused(false);
            m_away = false;
        }
        bool due = false;
        while (m_next < m_moments.size() && m_moments[m_next] <= now) {
            due = true;
            ++m_next;
        }
        if (due && !m_away) {
            input->SetAppPaused(true);
            m_away = true;
            m_until = now + m_seconds;
        }
    }

private:
    std::vector<double> m_moments;
    double m_seconds;
    std::size_t m_next = 0;
    bool m_away = false;
    double m_until = 0;
};

/// The simulated ad networks' settings of this run; false (with the reason)
/// for a bad file, key or value.
/// The consent platform's and the mediation's own keys ("consent.*",
/// "max.FORMAT.networks") go to them; the rest to the networks.
bool ReadAdSimSettings(const PlayOptions& options, const DeploymentSettings& deployment,
                       AdSimSettings& settings, ConsentSimSettings& consent,
                       MaxMediationSimSettings& mediation, SimulatedConnectionSettings& connection,
                       std::string& error) {
    if (!settings.LoadJsonText(deployment.Section("AdSimulation"),
                               deployment.Name() + " section AdSimulation", &error))
        return false;
    if (!options.adsSimFile.empty() && !settings.LoadFile(options.adsSimFile, &error)) return false;
    constexpr std::string_view kConnection = "connectivity.";
    for (const std::string& assignment : options.adsSim) {
        if (std::string_view a = assignment; a.starts_with(kConnection)) {
            const std::size_t eq = a.find('=');
            std::string why;
            if (eq == std::string_view::npos ||
                !connection.Apply(a.substr(kConnection.size(), eq - kConnection.size()),
                                  a.substr(eq + 1), &why)) {
                error =
                    "--ads-sim " + assignment + ": " + (why.empty() ? "KEY=VALUE expected" : why);
                return false;
            }
            continue;
        }
        if (ApplyConsentOrMediationSetting(assignment, consent, mediation, &error)) {
            if (!error.empty()) return false;
            continue;
        }
        if (!settings.SetAssignment(assignment, &error)) return false;
    }
    mediation.geography = GeographyOf(consent);
    return true;
}

/// Headless runs play three levels unless told otherwise.
constexpr int kDefaultHeadlessLevels = 3;
/// A fixed seed keeps unattended runs repeatable.
constexpr int64_t kDefaultSeed = 1;

/// The age panel's slider position of an age group ("<13" is 0, ">18" 3).
int32_t AgeGroupIndex(const std::string& group) {
    for (int32_t i = 0; i < 4; ++i)
        if (Splash::AgeGroupFor(static_cast<float>(i)) == group) return i;
    return 3;
}

/// The bot and the report of its run, kept across scene loads.
struct BotRun {
    PunchBot* bot = nullptr;
    RunReport* report = nullptr;
};

/// What a run's outside services are built from: the data directory it
/// plays on and the deployment settings.
struct RunServices {
    DeploymentSettings deployment;
    AnalyticsSettings analytics;
    AdSimSettings adSim;
    ConsentSimSettings consent;
    MaxMediationSimSettings mediation;
    /// The connection a run nobody plays gets instead of the prober.
    SimulatedConnectionSettings connection;
    std::filesystem::path dataDir;
    /// The engine's clock steps (headless, a screenshot) rather than
    /// following the wall clock.
    bool stepped = false;
    /// The template files, being read on workers since the run began.
    std::shared_ptr<ParallelJsonFiles> templates;
};

/// The scene a run starts on: the splash, unless skipped.
std::string FirstScene(const PlayOptions& options) {
    return options.skipSplash && options.scene == kSplashSceneName ? kGamePlaySceneName
                                                                   : options.scene;
}

/// The first scene, and what every run puts beside it: the phone's stand-in
/// (its vibrations shown on screen, except in a screenshot not asking for
/// them), the desktop's browser and store review, and, when asked, the
/// developer keys and the bot with the report of what it does.
BotRun LoadFirstScene(const PlayOptions& options, const RunServices& services, bool bot, int levels,
                      int64_t seed) {
    DeploymentSettings settings = services.deployment;
    // A run nobody plays stays off the outside network, as it stays off the
    // player's data: no connectivity probe of a public host unless a
    // settings file given for the run names one; it gets a simulated
    // connection instead (online unless --ads-sim connectivity.online=false).
    DesktopAdServicesRun adServices;
    adServices.steppedClock = services.stepped;
    adServices.configName = options.configName;
    if (bot && options.settingsFile.empty()) adServices.simulatedConnection = services.connection;
    const std::filesystem::path& dataDir = services.dataDir;
    Random::InitState(static_cast<uint64_t>(seed));
    InstallAdSimulation(services.adSim);
    Engine::Current().AddSystem(std::make_unique<StopOnSignal>());
    if (!options.backgroundAt.empty())
        Engine::Current().AddSystem(
            std::make_unique<BackgroundAt>(options.backgroundAt, options.backgroundFor));
    RegisterSplashScene();
    RegisterGamePlayScene();
    RegisterSandboxScene();
    Services().Set<DeploymentSettings>(std::make_shared<DeploymentSettings>(settings));
    InstallDesktopAdServices(settings, options.config, dataDir, adServices);
    // After the configuration service, whose fetches Firebase serves. A run
    // without its journal still plays; the analytics services are left out.
    std::string error;
    const std::shared_ptr<EventJournal> journal =
        InstallAnalyticsServices(dataDir, services.analytics, error);
    if (!journal) std::fprintf(stderr, "knockabout: %s\n", error.c_str());
    auto host = std::make_shared<DesktopAndroidHost>(dataDir);
    host->SetVibratorListener(VibrationCue::Show);
    Services().Set<AndroidHost>(host);
#ifdef __EMSCRIPTEN__
    Services().Set<UrlOpener>(std::make_shared<DesktopBrowser>("a new tab", OpenInNewTab));
#else
    Services().Set<UrlOpener>(std::make_shared<DesktopBrowser>());
#endif
    Services().Set<ReviewService>(std::make_shared<DesktopReview>());
    InstallMaxSimulation(services.adSim, services.mediation,
                         InstallConsentPlatform(dataDir, services.consent)->Store(), journal);
    if (options.screenshot.empty() || options.vibrationCue) VibrationCue::Build();
    if (options.dev) DevPunchKeys::Build();
    TurnPhoneScreen::Build();
    BotRun run;
    if (bot) {
        GameObject& go = GameObject::Create("Bot");
        DontDestroyOnLoad(go);
        PunchBot& player = go.AddComponent<PunchBot>();
        player.seed = seed;
        if (options.botLook) player.lookTime = *options.botLook;
        if (options.punch) player.punch = *options.punch;
        player.declineConsent = options.botConsent == "decline";
        player.ageGroup = AgeGroupIndex(options.botAge);
        player.watchVideos = options.botVideos;
        run.bot = &player;
        run.report = &go.AddComponent<RunReport>();
        run.report->levels = levels;
        if (journal)
            run.report->rejectedReports = [journal] { return journal->RejectedByService(); };
        run.report->sink = [observer = options.reportObserver,
                            memory = options.reportMemory](const std::string& line) {
            std::printf("%s\n", line.c_str());
            if (memory && line.find(" level-complete ") != std::string::npos) {
                const ProcessMemory now = ProcessMemory::Now();
                std::printf("memory rss_kib=%lld heap_kib=%lld\n",
                            static_cast<long long>(now.residentKiB),
                            static_cast<long long>(now.heapKiB));
            }
            std::fflush(stdout);
            if (observer) observer(line);
        };
    }
    if (options.freeMode) EnterFreeModeForTheRun();
    SceneManager::LoadScene(FirstScene(options));
    return run;
}

/// The last line of a run the bot played; the exit code.
int Finish(const BotRun& run) {
    if (!run.report) return 0;
    // Requests still waiting for a network are recorded as far as they got.
    AdDecisions::EndOpen();
    AdInvariants& invariants = AdInvariants::Ensure();
    invariants.RunEnds(static_cast<double>(Time::UnscaledTime()));
    std::printf("invariants checks=%llu broken=%llu\n",
                static_cast<unsigned long long>(invariants.Checks()),
                static_cast<unsigned long long>(invariants.Violations()));
    // Through the report's sink, so that whoever watches the run's lines
    // counts the rejected reports too.
    if (run.report->sink) run.report->sink(run.report->AnalyticsLine());
    std::printf("%s\n", run.report->Summary().c_str());
    const bool allDone = run.report->levels == 0 || run.report->Completed() >= run.report->levels;
    if (!allDone && run.report->NoInternetShown())
        std::fprintf(stderr,
                     "knockabout: the run stopped at level %d: the no-internet panel is up, as "
                     "the device is offline (a bot run's simulated connection is online unless "
                     "--ads-sim connectivity.online=false takes it away)\n",
                     run.report->Completed() + 1);
    else if (run.report->TimedOut())
        std::fprintf(stderr, "knockabout: level %d was not completed within %.0f s of game time\n",
                     run.report->Started(), static_cast<double>(run.report->levelTimeLimit));
    const uint64_t broken = invariants.Violations();
    if (broken > 0)
        std::fprintf(stderr, "knockabout: %llu ads invariants broken in %llu checks\n",
                     static_cast<unsigned long long>(broken),
                     static_cast<unsigned long long>(invariants.Checks()));
    return allDone && broken == 0 ? 0 : 1;
}

void SetSafeArea(const PlayOptions& options) {
    Screen::SetSafeAreaInsets(
        {options.insetTop, options.insetBottom, options.insetLeft, options.insetRight});
}

int RunHeadless(const PlayOptions& options, const std::shared_ptr<PrefStore>& prefs,
                const RunServices& services) {
    EngineSetup setup;
    setup.audio = AudioOutput::Dummy;
    setup.preparsedTemplates = services.templates;
    Engine engine(std::move(setup));
    engine.Services().Set<PrefStore>(prefs);
    Screen::SetSize(options.windowWidth, options.windowHeight);
    SetSafeArea(options);
    Application::SetTargetFrameRate(60);
    int levels = options.levels;
    double seconds = options.seconds;
    // The test ground has no levels to finish: it runs for a while instead.
    if (levels == 0 && seconds <= 0 && FirstScene(options) == kSandboxSceneName) seconds = 10;
    if (levels == 0 && seconds <= 0) levels = kDefaultHeadlessLevels;
    RunServices stepped = services;
    stepped.stepped = true;
    const BotRun run =
        LoadFirstScene(options, stepped, true, levels, options.seed.value_or(kDefaultSeed));
    // The report ends the run when the levels are done or one takes too
    // long; this only bounds a run that reports nothing.
    const double bound =
        seconds > 0 ? seconds : levels * (static_cast<double>(run.report->levelTimeLimit) + 10);
    engine.Run(static_cast<float>(bound), kFrame);
    return Finish(run);
}

/// The store a run plays on, with the lock that keeps other instances off
/// it; a temporary directory it made is removed when the run ends.
class RunStore {
public:
    ~RunStore() {
        m_prefs.reset();
        m_lock.reset();
        if (!m_temporary.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_temporary, ec);
        }
    }

    /// The player's directory (or --data-dir), or for a run nobody plays a
    /// fresh temporary one: the bot must not answer the age question, tick
    /// the privacy box or advance the level in the player's own store.
    /// Prints why it cannot, and gives the exit code, when it returns false.
    bool Open(const PlayOptions& options, bool unattended, int& exitCode) {
        std::filesystem::path dir;
        if (options.dataDir.empty() && unattended) {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern =
                std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/knockabout-XXXXXX";
            if (!mkdtemp(pattern.data())) {
                std::fprintf(stderr, "knockabout: cannot make a temporary data directory in %s\n",
                             tmp && *tmp == '/' ? tmp : "/tmp");
                exitCode = 1;
                return false;
            }
            m_temporary = dir = pattern;
            std::printf("knockabout: this run plays on a fresh data directory, %s (removed at "
                        "exit; --data-dir picks one)\n",
                        dir.c_str());
            std::fflush(stdout);
        } else {
            dir = ResolveDataDirectory(options.dataDir);
        }
        m_dir = dir;
        std::string error;
        m_lock = DataDirectoryLock::Acquire(dir, error);
        if (!m_lock) {
            std::fprintf(stderr, "knockabout: %s\n", error.c_str());
            exitCode = 1;
            return false;
        }
        m_prefs = SqlitePrefStore::Open(dir, error);
        if (!m_prefs) {
            // A store that can be read but not written (a read-only
            // directory): the game plays on what is stored, keeps the rest
            // in memory, and its first save says that progress is not kept.
            std::string readError;
            m_prefs = SqlitePrefStore::Open(dir, readError, SqlitePrefStore::Access::ReadOnly);
        }
        if (!m_prefs) {
            std::fprintf(stderr, "knockabout: %s\n", error.c_str());
            exitCode = 1;
            return false;
        }
        SayOnStderr();
        return true;
    }

    /// The directory the run plays on (the journal's too).
    const std::filesystem::path& Directory() const { return m_dir; }

    /// Failing saves are said once on stderr, and working again once.
    void SayOnStderr() {
        m_prefs->SetStatusListener(
            [this](bool saving, const std::string& why) { SayStatus(saving, why); });
    }
    /// In the window, a toast tells the player as well.
    void SayInWindow() {
        m_prefs->SetStatusListener([this](bool saving, const std::string& why) {
            SayStatus(saving, why);
            if (Engine::HasCurrent()) SaveStatusToast::Install().Say(saving);
        });
    }

    /// Shared with the engine, which may outlive a failed run's checks.
    std::shared_ptr<PrefStore> Shared() const { return m_prefs; }

    /// The exit code of a run that otherwise ended with `code`: one whose
    /// progress could not be saved did not succeed.
    int Finish(int code) {
        SayOnStderr(); // the window and its toasts are gone
        m_prefs->Save();
        if (!m_prefs->SaveFailing()) return code;
        if (!m_said) SayStatus(false, "unknown");
        return code == 0 ? 1 : code;
    }

private:
    void SayStatus(bool saving, const std::string& why) {
        if (saving) {
            std::fprintf(stderr, "knockabout: saving to %s works again\n",
                         m_prefs->FilePath().c_str());
        } else {
            m_said = true;
            std::fprintf(stderr,
                         "knockabout: progress cannot be saved to %s (%s); it is kept for this "
                         "run and saving is tried again at each save\n",
                         m_prefs->FilePath().c_str(), why.c_str());
        }
    }

    std::filesystem::path m_temporary;
    std::filesystem::path m_dir;
    std::unique_ptr<DataDirectoryLock> m_lock;
    std::shared_ptr<SqlitePrefStore> m_prefs;
    bool m_said = false;
};

// In a page the frames run after RunPlay has returned (the browser owns the
// loop): what they use is kept off its stack.
#ifdef __EMSCRIPTEN__
#define KA_OUTLIVES_RUNPLAY static
#else
#define KA_OUTLIVES_RUNPLAY
#endif

} // namespace

int RunPlay(const PlayOptions& options) {
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    if (options.scene != kSplashSceneName && options.scene != kGamePlaySceneName &&
        options.scene != kSandboxSceneName) {
        std::fprintf(stderr, "knockabout: no scene named \"%s\" (try %s, %s or %s)\n",
                     options.scene.c_str(), kSplashSceneName, kGamePlaySceneName,
                     kSandboxSceneName);
        return 2;
    }
    const bool screenshot = !options.screenshot.empty();
    if (screenshot && options.headless) {
        std::fprintf(stderr, "knockabout: --screenshot draws a frame; it cannot run --headless\n");
        return 2;
    }
    // Parsing the templates is the longest step before the first level: it
    // runs on workers while the settings, the stores and the engine open.
    std::shared_ptr<ParallelJsonFiles> templates;
    if (FirstScene(options) != kSandboxSceneName) {
        const std::filesystem::path dirs[] = {AssetsDirectory() / "prefabs",
                                              AssetsDirectory() / "levels"};
        templates = PreparseTemplateFiles(dirs);
    }
    const std::optional<DeploymentSettings> deployment = LoadSettings(options);
    if (!deployment) return 2;
    RunServices services{*deployment, {}, {}, {}, {}, {}, {}, false, templates};
    // The analytics section is checked before anything starts, as the rest is.
    if (std::string error; !ParseAnalyticsSettings(deployment->Section("analytics"),
                                                   deployment->Name(), services.analytics, error)) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return 2;
    }
    if (std::string error;
        !ReadAdSimSettings(options, *deployment, services.adSim, services.consent,
                           services.mediation, services.connection, error)) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return 2;
    }
    // A configuration file given for the run is read as the run will read
    // it, and as `config check` does: one that cannot be used is refused
    // here, not passed over for the built-in document.
    if (!options.config.empty() && !DesktopRemoteConfig::IsUrl(options.config)) {
        RemoteConfigSettings remote;
        deployment->Read("RemoteConfig", remote);
        AppConfig config;
        if (std::string error; !DesktopRemoteConfig::ReadAppConfigFile(
                options.config, static_cast<std::size_t>(std::max<int32_t>(remote.maxBytes, 0)),
                config, error)) {
            std::fprintf(stderr, "knockabout: --config: %s\n", error.c_str());
            return 2;
        }
    }
    KA_OUTLIVES_RUNPLAY RunStore store;
    int failed = 0;
    if (options.headless) {
        if (!store.Open(options, true, failed)) return failed;
        services.dataDir = store.Directory();
        return store.Finish(RunHeadless(options, store.Shared(), services));
    }

    std::string why;
    KA_OUTLIVES_RUNPLAY std::unique_ptr<Window> window;
    // Screenshots need no screen: without a display they render offscreen.
    if (Window::ChooseVideoDriver(screenshot, &why)) {
        WindowSettings settings;
        settings.visible = !screenshot;
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
        window = Window::Open(settings, &why);
    }
    if (!window) {
        if (screenshot) {
            std::fprintf(stderr, "knockabout: cannot take a screenshot: %s\n", why.c_str());
            return 1;
        }
        std::fprintf(stderr,
                     "knockabout: no display can be opened (%s); the bot plays %s headless "
                     "instead\n",
                     why.c_str(), options.levels > 0 ? "the levels" : "three levels");
        if (!store.Open(options, true, failed)) return failed;
        services.dataDir = store.Directory();
        return store.Finish(RunHeadless(options, store.Shared(), services));
    }
    if (!store.Open(options, options.bot || screenshot, failed)) return failed;
    services.dataDir = store.Directory();
    store.SayInWindow();

    EngineSetup setup;
    setup.clock = screenshot ? Engine::ClockMode::Stepped : Engine::ClockMode::Real;
#ifdef __EMSCRIPTEN__
    // The bot plays a page on the fixed steps it plays headless on.
    if (options.bot) setup.clock = Engine::ClockMode::Stepped;
#endif
    setup.window = window.get();
    setup.render = RenderSystem::Create(*window, &why);
    if (!setup.render) {
        std::fprintf(stderr, "knockabout: cannot render: %s\n", why.c_str());
        return 1;
    }
    setup.audio = AudioOutput::Device;
    setup.preparsedTemplates = services.templates;
    RenderSystem& render = *setup.render;
    // Declared after the window so it ends first: its systems release GL objects.
    KA_OUTLIVES_RUNPLAY Engine engine(std::move(setup));
    engine.Services().Set<PrefStore>(store.Shared());
    Application::SetTargetFrameRate(60);
    SaveStatusToast::Install(); // before any save can fail
    Screen::SetSize(window->PixelWidth(), window->PixelHeight());
    SetSafeArea(options);
    // A screenshot is taken unattended: the bot gets past the showcase screen.
    const int64_t seed = options.seed.value_or(static_cast<int64_t>(std::random_device{}() >> 1));
    services.stepped = screenshot;
#ifdef __EMSCRIPTEN__
    // A guided page: the bot shows where a player would tap and the page (a
    // browser test's real touches) taps there, on the player's own store.
    const char* guideFlag = std::getenv("KA_WEB_GUIDE");
    const bool guide = guideFlag && std::string_view(guideFlag) == "1" && !options.bot;
#else
    const bool guide = false;
#endif
    KA_OUTLIVES_RUNPLAY const BotRun run =
        LoadFirstScene(options, services, options.bot || screenshot || guide, options.levels,
                       screenshot ? options.seed.value_or(kDefaultSeed) : seed);
#ifdef __EMSCRIPTEN__
    if (guide && run.bot) {
        run.bot->tapper = [](Vector2 at) { OfferTap(at.x, at.y); };
        // Time for the tap to come back through the browser before the bot
        // looks again.
        run.bot->lookTime = 1.0f;
        run.bot->betweenPunches = 1.0f;
    }
#endif

    if (screenshot) {
        // Only the last frame is drawn; the ones before it just step the game.
        // The scene is built at the end of the first frame, so the second is
        // the earliest that shows it.
        const auto frames = std::max<long>(2, std::lround(options.at / kFrame));
        render.SetDrawing(false);
        for (long i = 1; i < frames && !Application::QuitRequested(); ++i)
            engine.Step(kFrame);
        render.SetDrawing(true);
        render.CaptureNextFrame(options.screenshot);
        engine.Step(kFrame);
        return store.Finish(render.LastCaptureWritten() ? 0 : 1);
    }

    if (options.seconds > 0) engine.AddSystem(std::make_unique<QuitAfter>(options.seconds));
#ifdef __EMSCRIPTEN__
    // The player's own store is kept in the browser after each save; a run
    // the bot plays stays on its temporary one.
    if (!options.bot) KeepDataDirectoryPersisted(store.Directory());
    RunInPage(engine, &render, options.bot, [bot = options.bot] {
        const int code = store.Finish(Finish(run));
        if (!bot) PersistDataDirectory(store.Directory());
        return code;
    });
    return 0;
#else
    engine.RunRealtime();
    return store.Finish(Finish(run));
#endif
}

} // namespace ka
