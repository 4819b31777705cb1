// Cold start: a new `knockabout` process, from its spawn to the first
// "level-start" line of a headless run past the splash (`--skip-splash`),
// against the same program's `--help`, which costs only the process, its
// libraries and the command line. Each side runs as its own process in
// alternating rounds, each run with a fresh data directory.

#include "bench/support/child_process.h"
#include "bench/support/interleaved.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace ka::bench;

void ToFirstLevel(const std::string& program, const fs::path& scratch, int& round) {
    const fs::path data = scratch / ("d" + std::to_string(round++));
    Child child = Spawn({program, "play", "--headless", "--skip-splash", "--seed", "1",
                         "--data-dir", data.string()});
    const bool seen = ReadLines(child, [](const std::string& line) {
        return line.find("level-start") == std::string::npos;
    });
    // The run has shown what is measured; the rest of it is not.
    Finish(child, true);
    fs::remove_all(data);
    if (!seen) {
        std::fprintf(stderr, "cold start: no level-start from %s\n", program.c_str());
        std::exit(1);
    }
}

void Help(const std::string& program) {
    Child child = Spawn({program, "--help"});
    ReadLines(child, [](const std::string&) { return true; });
    Finish(child, false);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string program = GameProgram();
    const fs::path scratch = ScratchDirectory("ka-cold-start");
    int round = 0;
    Interleave(
        "cold_start_vs_process", [&] { ToFirstLevel(program, scratch, round); },
        [&] { Help(program); }, 21, 1);
    fs::remove_all(scratch);
    return 0;
}
