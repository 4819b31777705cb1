/*
 * Wires the advertising layer in two independent parts. InstallDesktopAdServices puts a remote
 * configuration service and a connectivity checker into the registry, both posting their results
 * to the main thread through the dispatcher. EnsureAdLayer builds the objects that live across
 * scene loads: the controllers, the orchestrator, the internet gate and its panel. The two meet in
 * HookCheckerToGate, where a finished check makes the gate evaluate.
 */
#include "scenes/ad_layer.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/net_check_panel.h"
#include "ads/orchestration/net_checker_user.h"
#include "ads/orchestration/ram_manager.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "runtime/assets_directory.h"
#include "runtime/file_text.h"
#include "scenes/deployment_settings.h"
#include "scenes/ui/widgets.h"
#include "services/ad_sim_network.h"
#include "services/desktop/connectivity_prober.h"
#include "services/desktop/desktop_remote_config.h"

#include <fstream>
#include <sstream>

namespace ka {
namespace {

/// Real seconds a phone shows the splash's loading bar.
constexpr float kPhoneSplashSeconds = 3.5f;

/// Over the game's screens, under the vibration cue.
constexpr int32_t kAdLayerSortingOrder = 50;

// Given to the services as their way back to the main thread: the function is queued, not run
// here.
void PostToMain(std::function<void()> fn) {
    ThreadDispatcher::Enqueue(std::move(fn));
}

/// The no-internet panel: a message over the whole screen and a button to
/// check again. The game stands still while it shows.
GameObject& NoInternetPanel(Transform& canvas, NetCheckerUser& gate) {
    // The dimming cover is the panel's root, so switching this one object shows or hides the card,
    // texts and button together.
    UIImage& dim = Cover("NoInternet", canvas, Color(0, 0, 0, 0.6f));
    dim.GetGameObject().AddComponent<NetCheckPanel>();
    UIImage& card = Shape("Card", dim.GetTransform(), {0.5f, 0.5f}, {0, 0}, {480, 360},
                          SpriteShape::RoundedRectangle, Color::Hex(0x3d5a80));
    card.cornerRadius = 32;
    Transform& c = card.GetTransform();
    Label("Title", c, {0.5f, 1}, {0, -64}, {440, 56}, "没有网络连接", 40);
    Label("Ask", c, {0.5f, 1}, {0, -124}, {440, 40}, "请检查网络后重试", 28);
    UIImage& retry = Shape("Retry", c, {0.5f, 0}, {0, 80}, {240, 76}, SpriteShape::RoundedRectangle,
                           Color::Hex(0x7bc950));
    // Half the button's height of 76, which makes its ends full half circles.
    retry.cornerRadius = 38;
    Label("Text", retry.GetTransform(), {0.5f, 0.5f}, {0, 0}, {240, 76}, "重试", 34);
    // The method is bound by its name as text, so renaming CheckNow on the gate means changing it
    // here as well.
    CallOnClick(retry.GetGameObject(), gate, "CheckNow");
    // The panel starts hidden; the gate receives the returned object as its NoInternet and so has
    // it to show.
    dim.GetGameObject().SetActive(false);
    return dim.GetGameObject();
}

// Builds four empty text lines and hands them to the RamManager's fields. Lines are 26 high and
// placed 26 apart (-20, -46, -72, -98), so they stack without overlapping.
void RamDisplay(Transform& canvas, RamManager& ram) {
    GameObject& group = Group("RamFigures", canvas);
    Transform& g = group.GetTransform();
    auto line = [&](const char* name, float y) {
        Text& t = Label(name, g, {0, 1}, {170, y}, {320, 26}, "", 18);
        t.alignment = TextAnchor::MiddleLeft;
        return &t;
    };
    ram.TotalRAM = line("TotalRAM", -20);
    ram.AvailableRAM = line("AvailableRAM", -46);
    ram.RAMNeeded = line("RAMNeeded", -72);
    ram.RAMThreshold = line("RAMThreshold", -98);
}

} // namespace

std::string BuiltInRemoteDocument() {
    const auto file = AssetsDirectory() / "ads" / "remote_values_default.json";
    std::string text;
    // ReadRegularFile returns the reason for a failure, and an empty string means success. On
    // failure an empty JSON object is returned, so callers still get a document that parses.
    if (std::string why = ReadRegularFile(file, text); !why.empty()) {
        Log::Error("ads", "cannot read the built-in ad configuration: " + why);
        return "{}";
    }
    return text;
}

void InstallDesktopAdServices(const DeploymentSettings& settings, const std::string& configSource,
                              const std::filesystem::path& dataDirectory,
                              const DesktopAdServicesRun& run) {
    // Starts with the struct's own defaults, before the settings section is read into it.
    RemoteConfigSettings remote;
    settings.Read("RemoteConfig", remote);
    DesktopRemoteConfigOptions options;
    options.source = configSource;
    options.builtInDocument = BuiltInRemoteDocument();
    options.cacheDirectory = dataDirectory;
    options.connectTimeoutSeconds = remote.connectTimeoutSeconds;
    options.readTimeoutSeconds = remote.readTimeoutSeconds;
    options.deadlineSeconds = remote.fetchDeadlineSeconds;
    // A negative limit becomes 0 before the cast to an unsigned type; -1 cast directly would turn
    // into the largest possible size and lift the limit.
    options.maxBytes = static_cast<std::size_t>(std::max<int32_t>(remote.maxBytes, 0));
    // A stepped run's clock stands still for the fetch as long as a phone's
    // splash, which plays on in real time while it waits, would be showing.
    if (run.steppedClock) options.fetchWaitSeconds = kPhoneSplashSeconds;
    options.sourceName = run.configName;
    Services().Set<RemoteConfigService>(
        std::make_shared<DesktopRemoteConfig>(std::move(options), PostToMain));

    // A simulated connection replaces the prober entirely: this branch returns before the
    // connectivity settings are read.
    if (run.simulatedConnection) {
        auto connection = std::make_shared<SimulatedConnection>(
            *run.simulatedConnection, AdSimSystem::Ensure().Core(), PostToMain);
        // Hooked before the registration, since the move on the next line leaves this pointer
        // empty.
        HookCheckerToGate(*connection);
        Services().Set<ConnectivityChecker>(std::move(connection));
        return;
    }
    ConnectivitySettings net;
    settings.Read("Connectivity", net);
    ConnectivityProberOptions probe;
    probe.probeUrl = net.probeUrl;
    probe.expectedStatus = net.expectedStatus;
    probe.expectedBody = net.expectedBody;
    probe.intervalSeconds = net.intervalSeconds;
    probe.timeoutSeconds = net.timeoutSeconds;
    auto checker = std::make_shared<ConnectivityProber>(std::move(probe), PostToMain);
    // As above, the hook needs the pointer before it is moved into the registry.
    HookCheckerToGate(*checker);
    Services().Set<ConnectivityChecker>(std::move(checker));
}

void HookCheckerToGate(ConnectivityChecker& checker) {
    // The gate is looked up at every finished check instead of being captured, so the checker can
    // be installed before EnsureAdLayer makes the gate. A check that finishes while there is no
    // gate does nothing.
    checker.AddCheckFinished([] {
        if (NetCheckerUser* gate = NetCheckerUser::Instance.Get()) gate->CheckAutoNetStatus();
    });
}

void EnsureAdLayer() {
    // The orchestrator's instance stands for the whole layer: if it exists, nothing is built
    // again, so each scene can call this.
    if (RemoteValues::Instance) return;
    const std::shared_ptr<const DeploymentSettings> settings = DeploymentSettings::Current();

    // Built switched off, so that every component has its settings before
    // it wakes, and the gate and controllers wake before the orchestrator
    // that drives them.
    GameObject& ads = GameObject::Create("RemoteValues");
    ads.SetActive(false);
    DontDestroyOnLoad(ads);
    DeviceRamCheck& ram = ads.AddComponent<DeviceRamCheck>();
    settings->ApplyTo(ram);
    GoogleAdMobController& admob = ads.AddComponent<GoogleAdMobController>();
    settings->ApplyTo(admob);
    MaxMediationController& max = ads.AddComponent<MaxMediationController>();
    settings->ApplyTo(max);
    RemoteValues& remote = ads.AddComponent<RemoteValues>();
    // The document is read first and the deployment settings applied after it, so a field that
    // both write keeps the settings' value. Both must precede the ShowDebugLogs and TestAds test
    // further down.
    remote.ReadDocument(BuiltInRemoteDocument());
    settings->ApplyTo(remote);
    remote.AdmobManager = &admob;
    remote.MAXManager = &max;
    // AdMob's controller gets the address of a value that belongs to the MAX controller. Both
    // components sit on the same object, which keeps their lifetimes together.
    admob.SetMaxBannerSide(&max.BannerSide());

    Transform& canvas = NewCanvas("AdLayerCanvas");
    canvas.GetGameObject().GetComponent<Canvas>()->sortingOrder = kAdLayerSortingOrder;
    // The canvas is an object of its own, not a child of the ads object, so it has to be kept
    // across loads separately.
    DontDestroyOnLoad(canvas.GetGameObject());
    // The gate comes before its panel because the retry button needs a gate to call; the panel is
    // then handed back to the gate.
    NetCheckerUser& gate = ads.AddComponent<NetCheckerUser>();
    gate.NoInternet = &NoInternetPanel(canvas, gate);
    // Either switch is enough: a run with test adverts shows the memory figures even without debug
    // logs.
    if (remote.ShowDebugLogs || remote.TestAds) {
        RamManager& figures = canvas.GetGameObject().AddComponent<RamManager>();
        RamDisplay(canvas, figures);
    }
    // Last, once every pointer between the components is set, because switching the object on
    // wakes them.
    ads.SetActive(true);
}

} // namespace ka
