/*
 * Runs a list of requests as child processes, no more than the allowed number at once, and gathers
 * an outcome for each. One thread does it all: it starts runs while there is room, polls the live
 * ones without blocking, and reads and removes the folder of each that ended. Children finish in
 * no fixed order, so each carries its request's index, and that index picks the outcome to fill.
 * Output goes to files in the run's folder and is read only after the child has been reaped.
 */
#include "studio/player_pool.h"

#include "runtime/file_text.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <thread>

extern char** environ;

namespace ka {
namespace {

// A child that was started and not yet reaped. The index is its place in both the requests and the
// outcomes.
struct Running {
    std::size_t index = 0;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    std::filesystem::path dir;
};

/// Starts the run of `request` in `dir`; -1 with `error` set when it cannot.
pid_t Start(const PlayerRunRequest& request, const PlayerPoolOptions& options,
            const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir.string() + ": " + ec.message();
        return -1;
    }
    std::vector<std::string> args = {
        options.binary.string(), "play", "--headless", "--bot", "--data-dir",
        (dir / "data").string()};
    if (!request.configFile.empty()) args.insert(args.end(), {"--config", request.configFile});
    for (const std::string& a : request.profile.PlayArguments())
        args.push_back(a);
    for (const std::string& s : options.adsSim)
        args.insert(args.end(), {"--ads-sim", s});
    // These pointers reach into the strings of args, so args must not change from here until the
    // spawn has returned. The closing null marks the end of the list for the new program.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    // With files in place of pipes, a run that prints a lot cannot stall while this thread is busy
    // with another.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The console blocks its interrupt signals for its own wait; a run
    // starts with none blocked and their default handling, as from a shell.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The mask and the default set above are ignored unless these flags ask for them.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The binary's path is used as given, with no search of PATH. Failure comes back as the return
    // value, not in errno.
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + options.binary.string() + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

/// Reads what the finished run in `dir` left, then removes it.
void Finish(PlayerOutcome& outcome, const std::filesystem::path& dir) {
    std::string text;
    if (std::string why = ReadRegularFile(dir / "out.txt", text); why.empty())
        AddReportText(outcome, text);
    // An error set earlier, such as a stopped run's, outranks the journal's, and either outranks
    // the last line of err.txt.
    if (std::string why = AddJournal(outcome, dir / "data"); !why.empty() && outcome.error.empty())
        outcome.error = why;
    if (outcome.exitCode != 0 && outcome.error.empty()) {
        std::string err;
        ReadRegularFile(dir / "err.txt", err, 64 << 10);
        // The last line a failed run wrote says why.
        while (!err.empty() && err.back() == '\n')
            err.pop_back();
        // "loading\nno config" gives "no config"; a single line is taken whole.
        outcome.error = err.substr(err.rfind('\n') == std::string::npos ? 0 : err.rfind('\n') + 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace

int PoolJobs(int jobs) {
    if (jobs > 0) return jobs;
    // hardware_concurrency may return 0 when the count is unknown, and a pool of 0 would never
    // start anything.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<PlayerOutcome> PlayPlayers(const std::vector<PlayerRunRequest>& requests,
                                       const PlayerPoolOptions& options) {
    std::vector<PlayerOutcome> outcomes(requests.size());
    const std::size_t jobs = static_cast<std::size_t>(PoolJobs(options.jobs));
    std::deque<std::size_t> waiting;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        waiting.push_back(i);
        outcomes[i].profile = requests[i].profile;
    }
    std::vector<Running> running;
    std::size_t done = 0;
    auto finished = [&] {
        ++done;
        if (options.progress) options.progress(done, requests.size());
    };
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && running.size() < jobs) {
            const std::size_t i = waiting.front();
            waiting.pop_front();
            Running r{i, -1, std::chrono::steady_clock::now(),
                      options.scratch / ("player-" + std::to_string(i))};
            r.pid = Start(requests[i], options, r.dir, outcomes[i].error);
            // Nothing was started, so there is nothing to wait for: the exit code stays -1, Start
            // has filled in the error, and the run still counts towards the progress.
            if (r.pid < 0) {
                finished();
                continue;
            }
            running.push_back(r);
        }
        bool reaped = false;
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            // 0 means still running, the pid means ended and now reaped.
            const pid_t got = waitpid(it->pid, &status, WNOHANG);
            if (got == 0 && std::chrono::steady_clock::now() - it->started > options.killAfter) {
                // The child has not been reaped, so the pid still belongs to it. SIGKILL cannot be
                // caught, and the blocking wait that follows collects the child so that no zombie
                // stays behind.
                kill(it->pid, SIGKILL);
                waitpid(it->pid, &status, 0);
                // Set ahead of Finish, which keeps an error it finds; what the run printed before
                // the stop is still tallied.
                outcomes[it->index].error = "the run did not end and was stopped";
                Finish(outcomes[it->index], it->dir);
                finished();
                it = running.erase(it);
                reaped = true;
                continue;
            }
            if (got == 0) {
                ++it;
                continue;
            }
            PlayerOutcome& o = outcomes[it->index];
            // A run ended by a signal has no exit status and gets -1, like one that never started.
            o.exitCode = got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            Finish(o, it->dir);
            finished();
            it = running.erase(it);
            reaped = true;
        }
        // Runs last about a second: a short nap costs nothing measurable
        // and keeps this thread off the cores the runs use.
        if (!reaped && !running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return outcomes;
}

} // namespace ka
