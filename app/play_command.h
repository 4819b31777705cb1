#pragma once
// `knockabout play`: runs the game.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ka {

struct PlayOptions {
    /// Bounds of --seconds and --at: a day of game time, ten minutes of it
    /// before a screenshot; beyond them a run is a typo, not a plan.
    static constexpr double kMaxSeconds = 86400;
    static constexpr double kMaxScreenshotAt = 600;
    /// More levels than a person plays; a typo beyond it is refused.
    static constexpr long long kMaxLevels = 1000000;

    bool headless = false;
    /// Game seconds to run; 0 runs until the window closes, or headless
    /// until the levels are played.
    double seconds = 0;
    /// Levels for the bot to complete before the run ends; 0 plays on
    /// (headless with no --seconds either: three).
    int levels = 0;
    /// Seeds the game's random numbers and the bot's choices; empty takes
    /// a fixed seed headless and a fresh one in a window.
    std::optional<int64_t> seed;
    /// When set, renders the frame at game time `at` into this PNG and exits.
    std::string screenshot;
    double at = 0;
    /// Where the preference store and the event journal live; empty picks
    /// the default directory, or, for runs the bot plays and screenshots, a
    /// fresh temporary one.
    std::string dataDir;
    /// The scene to start in.
    std::string scene = "Splash";
    /// A developer control: start on the gameplay scene instead of the splash.
    bool skipSplash = false;
    /// Let the bot play in the window (headless runs and screenshots always
    /// have it: the showcase screen at a run's start waits for a choice).
    bool bot = false;
    /// A developer control: the run is in free mode, with ad breaks.
    bool freeMode = false;
    /// Developer controls: number keys 0 to 5 choose the punch type, with a
    /// label naming it.
    bool dev = false;
    /// Shows the desktop's vibration cue in screenshots too (a window always
    /// shows it).
    bool vibrationCue = false;
    /// Seconds the bot looks at a screen (age panel, showcase, list) before
    /// it answers; empty keeps the bot's own.
    std::optional<float> botLook;
    /// The one punch type (0 to 5) the bot plays with; empty plays as chosen.
    std::optional<int> punch;
    /// The deployment settings file; empty takes assets/settings.json.
    std::string settingsFile;
    /// Override the settings' test mode and debug logs for this run.
    bool testAds = false;
    bool debugLogs = false;
    /// Where the remote ad configuration comes from: an http:// or
    /// https:// address, or a file; empty uses the built-in document.
    std::string config;
    /// How the log names a --config file; its path when empty (`config
    /// simulate` names the studio's own document, not its temporary copy).
    std::string configName;
    /// Settings of the simulated ad networks: a JSON file, then KEY=VALUE
    /// assignments, later ones winning.
    std::string adsSimFile;
    std::vector<std::string> adsSim;
    /// Game seconds (unscaled) at which the app leaves for the background,
    /// each time for `backgroundFor` seconds before it comes back.
    std::vector<double> backgroundAt;
    double backgroundFor = 2;
    /// Hears each line of the bot's report as it is printed (a dry run
    /// tallies them).
    std::function<void(const std::string&)> reportObserver;
    /// How the bot answers the consent form: "accept" or "decline".
    std::string botConsent = "accept";
    /// The age group the bot gives on the age panel: "<13", "13-16",
    /// "16-18" or ">18".
    std::string botAge = ">18";
    /// The chance that the bot unlocks a reached punch type with the
    /// rewarded video instead of the showcase.
    float botVideos = 0;
    /// After each completed level, a line with the process's resident and
    /// heap memory.
    bool reportMemory = false;
    /// The screen: the window's size (headless, the size the interface
    /// lays out for) and the insets a notch or home bar cut into it, in
    /// pixels; --window and --device set them.
    int windowWidth = 540;
    int windowHeight = 960;
    float insetTop = 0, insetBottom = 0, insetLeft = 0, insetRight = 0;
};

/// Returns the process exit code.
int RunPlay(const PlayOptions& options);

} // namespace ka
