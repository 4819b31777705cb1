#include "runtime/web_page.h"

#include "platform/application.h"
#include "platform/engine.h"
#include "runtime/input/input_system.h"
#include "runtime/render/render_system.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Wall time a stepped run may spend per animation frame before it draws.
constexpr double kSteppedBudgetSeconds = 0.012;
constexpr int kMostStepsPerFrame = 8;

struct PageRun {
    Engine* engine = nullptr;
    RenderSystem* render = nullptr;
    bool stepped = false;
    std::function<int()> finish;
    bool framed = false;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// What the loop drives lives here, off main's stack, which the page's frames
// no longer have once main has returned.
PageRun* g_run = nullptr;

// clang-format off
EM_JS(void, SyncToBrowser, (), {
    // One copy at a time; one asked for meanwhile runs after it.
    if (Module.kaSyncing) { Module.kaSyncAgain = true; return; }
    Module.kaSyncing = true;
    FS.syncfs(false, function(err) {
        Module.kaSyncing = false;
        if (err) console.error('knockabout: cannot keep the data in the browser: ' + err);
        if (Module.kaSyncAgain) { Module.kaSyncAgain = false; _ka_web_sync_again(); }
        if (Module.kaOnSynced) Module.kaOnSynced();
    });
});

EM_JS(void, ReportFirstFrame, (), {
    // Milliseconds from the page's navigation to the game's first frame.
    if (Module.kaFirstFrameMs === undefined) Module.kaFirstFrameMs = performance.now();
});

EM_JS(void, ReportExit, (int code), {
    if (Module.kaOnExit) Module.kaOnExit(code);
});
// clang-format on

void Frame(void*) {
    PageRun& run = *g_run;
    if (!run.framed) {
        run.framed = true;
        ReportFirstFrame();
    }
    if (run.stepped) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMostStepsPerFrame && !Application::QuitRequested(); ++i) {
            const bool last =
                i + 1 == kMostStepsPerFrame ||
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
                    kSteppedBudgetSeconds;
            if (run.render) run.render->SetDrawing(last);
            run.engine->Step(kFrame);
            if (last) break;
        }
        if (run.render) run.render->SetDrawing(true);
    } else {
        const auto now = std::chrono::steady_clock::now();
        run.engine->Step(std::chrono::duration<float>(now - run.last).count());
        run.last = now;
    }
    if (!Application::QuitRequested()) return;
    emscripten_cancel_main_loop();
    const int code = run.finish ? run.finish() : 0;
    std::fflush(stdout);
    std::fflush(stderr);
    ReportExit(code);
}

/// Checkpoints every SQLite database of `dir` that has a write-ahead log, so
/// that the copy the browser keeps is whole without its log.
void CheckpointDatabases(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().string();
        constexpr std::string_view kWal = "-wal";
        if (name.size() <= kWal.size() ||
            name.compare(name.size() - kWal.size(), kWal.size(), kWal) != 0)
            continue;
        const std::string db = name.substr(0, name.size() - kWal.size());
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        sqlite3_close(handle);
    }
}

std::filesystem::path g_watched;

struct OfferedTap {
    bool offered = false;
    float x = 0, y = 0;
};
OfferedTap g_tap;

/// Size and modification time of each file, to see a save.
std::map<std::string, std::pair<uintmax_t, int64_t>> Snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::pair<uintmax_t, int64_t>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code e;
        const auto size = entry.file_size(e);
        const auto time = entry.last_write_time(e).time_since_epoch().count();
        files[entry.path().filename().string()] = {e ? 0 : size, static_cast<int64_t>(time)};
    }
    return files;
}

/// Persists the watched directory at the end of a frame in which it changed.
class PersistAfterSaves final : public EngineSystem {
public:
    explicit PersistAfterSaves(std::filesystem::path dir)
        : m_dir(std::move(dir)), m_seen(Snapshot(m_dir)) {}
    void EndOfFrame() override {
        auto now = Snapshot(m_dir);
        if (now == m_seen) return;
        m_seen = std::move(now);
        PersistDataDirectory(m_dir);
    }

private:
    std::filesystem::path m_dir;
    std::map<std::string, std::pair<uintmax_t, int64_t>> m_seen;
};

} // namespace

void RunInPage(Engine& engine, RenderSystem* render, bool stepped, std::function<int()> finish) {
    g_run = new PageRun{&engine, render, stepped, std::move(finish)};
    // Frames as the browser paints them (requestAnimationFrame); no
    // simulated infinite loop, whose unwinding would take main's stack.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

void PersistDataDirectory(const std::filesystem::path& dataDir) {
    CheckpointDatabases(dataDir);
    SyncToBrowser();
}

void OfferTap(float x, float y) {
    g_tap = {true, x, y};
}

void KeepDataDirectoryPersisted(const std::filesystem::path& dataDir) {
    g_watched = dataDir;
    Engine::Current().AddSystem(std::make_unique<PersistAfterSaves>(dataDir));
}

} // namespace ka

extern "C" {

/// The page calls these from its visibilitychange listener: hidden is the
/// app going to the background (its data kept at once: the tab may never
/// come back), shown its return. The frames stop while hidden, so neither
/// can wait for one.
EMSCRIPTEN_KEEPALIVE void ka_web_page_hidden() {
    if (ka::Engine::HasCurrent())
        if (auto* input = ka::InputSystem::Find()) input->SetAppPaused(true);
    if (!ka::g_watched.empty()) ka::PersistDataDirectory(ka::g_watched);
}

EMSCRIPTEN_KEEPALIVE void ka_web_page_shown() {
    if (ka::Engine::HasCurrent())
        if (auto* input = ka::InputSystem::Find()) input->SetAppPaused(false);
}

/// The point a guided run offered last, once: 1 with `xy` filled (pixels,
/// origin at the bottom left), or 0.
EMSCRIPTEN_KEEPALIVE int ka_web_take_tap(float* xy) {
    if (!ka::g_tap.offered) return 0;
    ka::g_tap.offered = false;
    xy[0] = ka::g_tap.x;
    xy[1] = ka::g_tap.y;
    return 1;
}

EMSCRIPTEN_KEEPALIVE void ka_web_sync_again() {
    if (!ka::g_watched.empty()) ka::PersistDataDirectory(ka::g_watched);
}
}
