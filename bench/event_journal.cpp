// What journalling one analytics call costs the thread that makes it (the
// main thread, in a frame): the journal's queued append, against the peer
// a journal without a writer thread would be, one committed SQLite insert
// per call (WAL, synchronous=NORMAL).

#include "services/journal/event_journal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

double g_oursNs = 0, g_peerNs = 0;

std::filesystem::path FreshDir() {
    std::string base =
        (std::filesystem::temp_directory_path() / "ka-bench-journal-XXXXXX").string();
    char* made = mkdtemp(base.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

template <class Body> double Measure(benchmark::State& state, Body&& body) {
    const auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        body(n);
        ++n;
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
           static_cast<double>(n);
}

const char* kName = "Mode_Missions_Start_Level_3";
const char* kParams = R"({"Progression":{"Mode_Missions":{"Missions_Level_3":"Start Level3"}}})";

void BM_JournalAppend(benchmark::State& state) {
    const auto dir = FreshDir();
    std::string error;
    auto journal = ka::EventJournal::Open(dir, error);
    if (!journal) {
        state.SkipWithError(error.c_str());
        return;
    }
    g_oursNs = Measure(
        state, [&](int64_t) { journal->Append("appmetrica", "report_event", kName, kParams); });
    journal.reset(); // writes the rest, outside the measured loop
    std::filesystem::remove_all(dir);
}
// A fixed count: the rows wait in memory while the writer catches up.
BENCHMARK(BM_JournalAppend)->Iterations(100000);

void BM_SqliteInsertPerCall(benchmark::State& state) {
    const auto dir = FreshDir();
    sqlite3* db = nullptr;
    sqlite3_open((dir / "peer.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE events (sequence INTEGER PRIMARY KEY AUTOINCREMENT, run INTEGER,"
                 " wall_time_us INTEGER, game_time REAL, service TEXT, operation TEXT,"
                 " name TEXT, parameters TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO events (run, wall_time_us, game_time, service, operation, "
                       "name, parameters) VALUES (1, ?, 0, 'appmetrica', 'report_event', ?, ?)",
                       -1, &st, nullptr);
    g_peerNs = Measure(state, [&](int64_t n) {
        sqlite3_bind_int64(st, 1, n);
        sqlite3_bind_text(st, 2, kName, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, kParams, -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    });
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteInsertPerCall)->Iterations(100000);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_peerNs > 0) std::printf("ratio journal_append %.3f\n", g_oursNs / g_peerNs);
    return 0;
}
