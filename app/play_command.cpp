#include "app/play_command.h"

#include "platform/engine.h"
#include "runtime/data_directory.h"
#include "runtime/prefs_sqlite.h"

#include <cstdio>

namespace ka {

int RunPlay(const PlayOptions& options) {
    constexpr float kFrame = 1.0f / 60.0f;
    std::string error;
    auto prefs = SqlitePrefStore::Open(ResolveDataDirectory(options.dataDir), error);
    if (!prefs) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return 1;
    }
    ScopedPrefStore installedPrefs(*prefs);
    Engine engine;
    Application::SetTargetFrameRate(60);
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
    // No window exists yet: every run is headless, on the stepped clock.
    const double seconds = options.seconds > 0 ? options.seconds : 10.0;
    const uint64_t frames = engine.Run(static_cast<float>(seconds), kFrame);
    std::printf("played %llu frames, %.3f s of game time\n",
                static_cast<unsigned long long>(frames), Time::TimeSinceStart());
    return 0;
}

} // namespace ka
