#pragma once
// Benchmarks that measure the game as a person runs it start the
// `knockabout` program built beside them, with its output on a pipe.

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ka::bench {

/// The `knockabout` program of this build.
inline std::string GameProgram() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "knockabout").string();
}

/// A started program whose standard output this end reads.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

/// Starts `args` (the program first) with stdout on a pipe, stderr discarded.
inline Child Spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.out = fds[0];
    return child;
}

/// Reads the child's output a line at a time until `onLine` returns false
/// or the output ends; false when it ended first.
template <class OnLine> bool ReadLines(const Child& child, OnLine&& onLine) {
    std::string pending;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(child.out, buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!onLine(line)) return true;
        }
    }
}

/// Closes the pipe and waits for the child; kills it first when `kill`.
inline int Finish(Child& child, bool killFirst) {
    if (killFirst) ::kill(child.pid, SIGKILL);
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return status;
}

/// A fresh directory under the system's temporary one.
inline std::filesystem::path ScratchDirectory(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

} // namespace ka::bench
