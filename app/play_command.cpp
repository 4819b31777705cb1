#include "app/play_command.h"

#include "platform/engine.h"
#include "runtime/animation/animator_system.h"
#include "runtime/audio/audio_system.h"
#include "runtime/data_directory.h"
#include "runtime/input/input_system.h"
#include "runtime/prefs_sqlite.h"
#include "runtime/render/render_system.h"
#include "runtime/tween/tween_system.h"
#include "runtime/window/window.h"
#include "scenes/gameplay_scene.h"
#include "scenes/punch_bot.h"
#include "scenes/sandbox_scene.h"
#include "scenes/vibration_cue.h"
#include "services/desktop_android_host.h"

#include <cmath>
#include <cstdio>
#include <memory>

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

/// The engine services every run has, in the order the frame needs them:
/// animation poses before tweens move, and sound last.
void InstallServices(bool headless) {
    InstallAnimation();
    InstallTweens();
    InstallAudio(headless);
}

/// The first scene, and what every run puts beside it: the phone's stand-in
/// (its vibrations shown on screen) and, when asked, the bot.
void LoadFirstScene(const PlayOptions& options, bool bot) {
    RegisterGamePlayScene();
    RegisterSandboxScene();
    auto host = std::make_shared<DesktopAndroidHost>();
    host->SetVibratorListener(VibrationCue::Show);
    AndroidHost::Install(host);
    VibrationCue::Build();
    if (bot) {
        GameObject& go = GameObject::Create("Bot");
        DontDestroyOnLoad(go);
        go.AddComponent<PunchBot>().punchesPerType = 2;
    }
    SceneManager::LoadScene(options.scene);
}

void Report(uint64_t frames) {
    std::printf("played %llu frames, %.3f s of game time", static_cast<unsigned long long>(frames),
                Time::TimeSinceStart());
    const GameObject* bot = GameObject::Find("Bot");
    if (const PunchBot* player = bot ? bot->GetComponent<PunchBot>() : nullptr)
        std::printf("; the bot tapped %d times", player->Taps());
    std::printf("\n");
}

int RunHeadless(const PlayOptions& options) {
    Engine engine;
    Application::SetTargetFrameRate(60);
    engine.AddSystem(std::make_unique<InputSystem>());
    InstallServices(true);
    LoadFirstScene(options, true);
    const double seconds = options.seconds > 0 ? options.seconds : 10.0;
    Report(engine.Run(static_cast<float>(seconds), kFrame));
    return 0;
}

} // namespace

int RunPlay(const PlayOptions& options) {
    if (options.scene != kGamePlaySceneName && options.scene != kSandboxSceneName) {
        std::fprintf(stderr, "knockabout: no scene named \"%s\" (try %s or %s)\n",
                     options.scene.c_str(), kGamePlaySceneName, kSandboxSceneName);
        return 2;
    }
    const bool screenshot = !options.screenshot.empty();
    if (screenshot && options.headless) {
        std::fprintf(stderr, "knockabout: --screenshot draws a frame; it cannot run --headless\n");
        return 2;
    }
    std::string error;
    auto prefs = SqlitePrefStore::Open(ResolveDataDirectory(options.dataDir), error);
    if (!prefs) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return 1;
    }
    ScopedPrefStore installedPrefs(*prefs);
    if (options.headless) return RunHeadless(options);

    std::string why;
    std::unique_ptr<Window> window;
    // Screenshots need no screen: without a display they render offscreen.
    if (Window::ChooseVideoDriver(screenshot, &why)) {
        WindowSettings settings;
        settings.visible = !screenshot;
        window = Window::Open(settings, &why);
    }
    if (!window) {
        if (screenshot) {
            std::fprintf(stderr, "knockabout: cannot take a screenshot: %s\n", why.c_str());
            return 1;
        }
        std::fprintf(stderr, "knockabout: %s; playing headless\n", why.c_str());
        return RunHeadless(options);
    }

    // Declared after the window so it ends first: its systems release GL objects.
    Engine engine(screenshot ? Engine::ClockMode::Stepped : Engine::ClockMode::Real);
    Application::SetTargetFrameRate(60);
    Screen::SetSize(window->PixelWidth(), window->PixelHeight());
    engine.AddSystem(std::make_unique<InputSystem>(window.get()));
    std::unique_ptr<RenderSystem> renderer = RenderSystem::Create(*window, &why);
    if (!renderer) {
        std::fprintf(stderr, "knockabout: cannot render: %s\n", why.c_str());
        return 1;
    }
    RenderSystem& render = engine.AddSystem(std::move(renderer));
    InstallServices(false);
    LoadFirstScene(options, options.bot);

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
        return render.LastCaptureWritten() ? 0 : 1;
    }

    if (options.seconds > 0) engine.AddSystem(std::make_unique<QuitAfter>(options.seconds));
    Report(engine.RunRealtime());
    return 0;
}

} // namespace ka
