// The `knockabout` command line.

#include "app/cli_checks.h"
#include "app/config_command.h"
#include "app/events_command.h"
#include "app/phone_shapes.h"
#include "app/play_command.h"
#include "app/prefs_command.h"
#include "app/studio_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

// Declares all subcommands and their options first, then parses once, then runs the one that was
// chosen and returns its exit code. The `play` options are written straight into a PlayOptions,
// while the other commands keep theirs in objects of their own. The parser holds references to
// these locals, so they have to live in this scope until parsing is over.
int main(int argc, char** argv) {
    CLI::App app{"Knockabout: a one-finger 3D punching game"};
    // One subcommand, no more and no fewer: a bare `knockabout` is a usage error.
    app.require_subcommand(1);

    // The initial values of this struct are the defaults of the command line. capture_default_str
    // copies the current value into the help text when it is called, so a default changed after
    // that point would not show there.
    ka::PlayOptions play;
    CLI::App* playCmd = app.add_subcommand("play", "Play the game (a window, or headless)");
    playCmd->add_flag("--headless", play.headless, "Run with no window and no GL");
    // Zero is outside this range, since the lower bound is not included; --at below does include
    // it, as a screenshot at time 0 is a valid request.
    playCmd->add_option("--seconds", play.seconds, "Stop after this many seconds of game time")
        ->check(ka::SecondsRange(0, false, ka::PlayOptions::kMaxSeconds));
    playCmd
        ->add_option("--levels", play.levels,
                     "Let the bot complete this many levels, then stop (exit code 1 when "
                     "one is not completed)")
        ->check(ka::WholeRange("a number of levels", 1, ka::PlayOptions::kMaxLevels));
    playCmd->add_option("--seed", play.seed,
                        "Seed of the game's random numbers and the bot's choices");
    playCmd->add_option("--screenshot", play.screenshot,
                        "Write the frame at --at to this PNG, then exit");
    playCmd->add_option("--at", play.at, "Game time of the screenshot, in seconds")
        ->check(ka::SecondsRange(0, true, ka::PlayOptions::kMaxScreenshotAt));
    // An empty value is refused here, so an empty play.dataDir can only mean that the option was
    // left out.
    playCmd
        ->add_option("--data-dir", play.dataDir,
                     "Data directory (default $XDG_DATA_HOME/knockabout; the bot and screenshots "
                     "use a fresh temporary one)")
        ->check(ka::NonEmpty());
    playCmd->add_option("--scene", play.scene, "Scene to start in: Splash, GamePlay or Sandbox")
        ->capture_default_str();
    playCmd->add_flag("--skip-splash", play.skipSplash,
                      "Developer control: start on GamePlay, past the splash and its age panel");
    playCmd->add_flag("--free-mode", play.freeMode,
                      "Developer control: free mode, with an ad break at the document's interval");
    playCmd->add_flag("--bot", play.bot,
                      "Let the bot play in the window (always on headless and for screenshots)");
    playCmd
        ->add_option("--bot-consent", play.botConsent,
                     "How the bot answers the consent form: accept or decline")
        ->check(CLI::IsMember({"accept", "decline"}))
        ->capture_default_str();
    playCmd
        ->add_option("--bot-age", play.botAge,
                     "The age group the bot gives on the first run's age panel: <13, 13-16, "
                     "16-18 or >18")
        ->check(CLI::IsMember({"<13", "13-16", "16-18", ">18"}))
        ->capture_default_str();
    playCmd
        ->add_option("--bot-look", play.botLook,
                     "Seconds the bot looks at a screen before answering it (for screenshots "
                     "of the showcase or the age panel)")
        ->check(ka::SecondsRange(0, true, ka::PlayOptions::kMaxScreenshotAt));
    // Both ends are allowed: 0 means the bot never chooses the video, 1 that it always does.
    playCmd
        ->add_option("--bot-videos", play.botVideos,
                     "The chance (0 to 1) that the bot unlocks a reached punch type by "
                     "watching the rewarded video instead of taking it from the showcase")
        ->check(ka::NumberRange("a chance", 0, 1))
        ->capture_default_str();
    playCmd->add_flag("--report-memory", play.reportMemory,
                      "After each completed level, print the resident and heap memory");
    playCmd
        ->add_option("--punch", play.punch,
                     "The one punch type the bot plays every level with (0 boxer, "
                     "1 web-slinger, 2 missiles, 3 wooden arm, 4 giant fist, 5 archer)")
        ->check(CLI::Range(0, 5));
    playCmd->add_flag("--dev", play.dev,
                      "Developer controls: keys 0-5 choose the punch type (0 boxer, "
                      "1 web-slinger, 2 missiles, 3 wooden arm, 4 giant fist, 5 archer), "
                      "with a label naming it");
    playCmd->add_flag("--vibration-cue", play.vibrationCue,
                      "Show the phone-vibration cue in a screenshot too (a window always "
                      "shows it)");
    playCmd->add_option("--settings", play.settingsFile,
                        "Deployment settings file: ad layer, service keys, simulated services "
                        "(default assets/settings.json)");
    playCmd->add_flag("--test-ads", play.testAds,
                      "Test ads: the networks' test units, debug logs on");
    playCmd->add_flag("--debug-logs", play.debugLogs, "The ad layer's diagnostic log lines");
    playCmd->add_option("--config", play.config,
                        "Remote ad configuration: an http(s):// address or a file (default: the "
                        "built-in document)");
    playCmd->add_option("--ads-sim", play.adsSim,
                        "Set a simulated ad network's behaviour, e.g. admob.interstitial.fill=0.5 "
                        "(repeatable; after --ads-sim-file)");
    playCmd->add_option("--ads-sim-file", play.adsSimFile,
                        "JSON file of simulated ad network settings ({\"admob\":{...}})");
    // The range is applied to each time given, so one bad value among several refuses the whole
    // command line.
    playCmd
        ->add_option("--background-at", play.backgroundAt,
                     "Leave the app for the background at this game time (seconds; repeatable)")
        ->check(ka::SecondsRange(0, true, ka::PlayOptions::kMaxSeconds));
    playCmd
        ->add_option("--background-for", play.backgroundFor,
                     "Seconds the app stays in the background (with --background-at)")
        ->capture_default_str()
        ->check(ka::SecondsRange(0, true, ka::PlayOptions::kMaxSeconds));
    // These two stay texts while parsing, because the window fields depend on both together and
    // are worked out only once it is known which were given.
    std::string windowSize, device;
    playCmd
        ->add_option("--window", windowSize,
                     "Window size WxH in pixels (portrait phones from 720x960 to 411x960)")
        ->check([](const std::string& text) {
            // The parsed numbers are thrown away: this call only decides whether the text is
            // acceptable. The same text is parsed again into the play options after parsing.
            int w = 0, h = 0;
            return ka::ParseWindowSize(text, w, h)
                       ? std::string()
                       : "--window takes WxH, each 100 to 4000, got \"" + text + "\"";
        });
    playCmd
        ->add_option("--device", device,
                     "A phone's screen shape and safe area: " + ka::PhoneShapeNames())
        ->check([](const std::string& name) {
            // An unknown name is refused here together with the list of known ones, so the later
            // lookup of a given device finds its shape.
            return ka::FindPhoneShape(name)
                       ? std::string()
                       : "no device \"" + name + "\" (one of " + ka::PhoneShapeNames() + ")";
        });
    // The constructors add the subcommands, so these objects must exist before the parse. They
    // keep pointers to parts of `app`, which is declared first and so destroyed after them.
    ka::PrefsCommand prefs(app);
    ka::EventsCommand events(app);
    ka::ConfigCommand config(app);
    ka::StudioCommand studio(app);

    // The order of the handlers matters. Both help requests are thrown as types derived from
    // ParseError, so the general handler placed first would report --help as a usage error. For
    // the help cases app.exit prints the text and gives the exit code.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, exit code 2: scripts can tell a usage error from a failure.
        std::string what = e.what();
        // Only the first line of the library's message is kept, so that the hint about --help ends
        // the same line.
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        std::fprintf(stderr, "knockabout: %s (see --help)\n", what.c_str());
        return 2;
    }

    if (*playCmd) {
        // The device is applied before the window size, and the order decides the result. With a
        // device and --window 411x960, the shape first sets size and insets, then the size alone
        // becomes 411 by 960. The result of that second parse is not tested, because the option's
        // check has already accepted the text.
        if (const auto shape = ka::FindPhoneShape(device)) {
            play.windowWidth = shape->width;
            play.windowHeight = shape->height;
            play.insetTop = shape->insets.top;
            play.insetBottom = shape->insets.bottom;
            play.insetLeft = shape->insets.left;
            play.insetRight = shape->insets.right;
        }
        // A size given as well wins over the device's, keeping its insets.
        if (!windowSize.empty())
            ka::ParseWindowSize(windowSize, play.windowWidth, play.windowHeight);
        // The run's own result becomes the exit code, so a bot run that misses a level can be told
        // from a completed one.
        return ka::RunPlay(play);
    }
    // At most one of these can be chosen, so their order has no effect.
    if (prefs.Chosen()) return prefs.Run();
    if (events.Chosen()) return events.Run();
    if (config.Chosen()) return config.Run();
    if (studio.Chosen()) return studio.Run();
    // A fallback the compiler needs: parsing has already refused a command line without a
    // subcommand.
    return 0;
}
