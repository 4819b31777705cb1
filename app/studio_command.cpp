/*
 * Runs the studio console's server from command-line values and holds the process open until
 * SIGINT or SIGTERM. The constructor binds the options to members that CLI11 fills while parsing;
 * Run turns them into StudioOptions, checks the files, blocks the two signals, starts the server
 * and waits. From then on the calling thread sleeps in sigwait, and stops the server when it
 * wakes.
 */
#include "app/studio_command.h"

#include "app/cli_checks.h"
#include "runtime/data_directory.h"
#include "studio/studio_server.h"

#include <CLI/CLI.hpp>

#include <signal.h>

#include <cstdio>
#include <filesystem>

namespace ka {

StudioCommand::StudioCommand(CLI::App& app) {
    m_studio = app.add_subcommand(
        "studio", "Serve the studio console (check, dry-run and compare ad documents) on "
                  "127.0.0.1");
    m_studio->add_option("--port", m_port, "Port on 127.0.0.1 (0 picks a free one)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    m_studio
        ->add_option("--data-dir", m_dataDir,
                     "Data directory whose journal and cached document it shows (default "
                     "$XDG_DATA_HOME/knockabout; only read)")
        ->check(NonEmpty());
    m_studio->add_option("--jobs", m_jobs, "Runs at once in a comparison (default: the cores)")
        ->check(CLI::Range(0, 1024));
    m_studio->add_option("files", m_files,
                         "Documents the page may open and save (an app configuration or a bare "
                         "document; a missing one is made on saving)");
}

bool StudioCommand::Chosen() const {
    return m_studio->parsed();
}

int StudioCommand::Run() const {
    StudioOptions options;
    options.port = m_port;
    options.jobs = m_jobs;
    options.dataDir = ResolveDataDirectory(m_dataDir);
    std::error_code ec;
    options.binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "knockabout: cannot find this program's own file: %s\n",
                     ec.message().c_str());
        return 1;
    }
    for (const std::string& f : m_files) {
        // Made absolute first, so that a bare name such as ads.json has the working directory as
        // its parent; on its own its parent path is empty and would fail the directory test. The
        // file may be absent, its directory may not.
        const std::filesystem::path file = std::filesystem::absolute(f, ec);
        if (ec || std::filesystem::is_directory(file) ||
            !std::filesystem::is_directory(file.parent_path())) {
            std::fprintf(stderr, "knockabout: %s is not a file the console can open or make\n",
                         f.c_str());
            return 2;
        }
        options.files.push_back(file);
    }
    // Blocked before the server's threads start, so that they inherit the
    // mask and the interrupt reaches the wait below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    StudioServer server(options);
    if (std::string why = server.Start(); !why.empty()) {
        std::fprintf(stderr, "knockabout: %s\n", why.c_str());
        return 1;
    }
    // The port is asked of the server, since m_port may be 0.
    std::printf("studio: http://127.0.0.1:%d/ (data directory %s; Ctrl-C stops it)\n",
                server.Port(), options.dataDir.c_str());
    // Piped output is block-buffered and the thread is about to sleep: without the flush a reader
    // would not see the address.
    std::fflush(stdout);
    int signal = 0;
    // A blocked signal stays pending instead of killing the process, so one that came during Start
    // ends this wait at once.
    sigwait(&stop, &signal);
    server.Stop();
    return 0;
}

} // namespace ka
