#pragma once
// The studio console: a web page and its API, served on 127.0.0.1 only, for
// trying ad documents before they go live. The page edits a document (the
// built-in one, the one the data directory caches, or a file it was given)
// with `config check`'s findings, dry-runs it with the bot, compares two
// over many simulated players, lists the data directory's journal and
// diffs two documents.
//
// What it touches: it reads the journal and the cached document of its
// data directory, reads and writes only the files it was started with
// (named by their place in that list, never by a path a request sends), and
// plays its dry runs on fresh temporary directories of its own. Requests
// are answered on the server's worker threads; a dry run is one at a time.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ka {

struct StudioOptions {
    /// 0 picks a free port.
    int port = 8765;
    /// The data directory whose journal and cached document it shows.
    std::filesystem::path dataDir;
    /// Documents it may read and write back.
    std::vector<std::filesystem::path> files;
    /// The program its dry runs play.
    std::filesystem::path binary;
    /// Runs at once in a comparison; 0 takes the machine's cores.
    int jobs = 0;
};

class StudioServer {
public:
    /// The largest document it reads or takes (the game's own limit).
    static std::size_t MaxDocumentBytes();
    /// The most players a comparison from the page may ask for.
    static constexpr int kMaxPlayers = 1000;
    static constexpr int kMaxLevels = 100;

    explicit StudioServer(StudioOptions options);
    ~StudioServer();
    StudioServer(const StudioServer&) = delete;
    StudioServer& operator=(const StudioServer&) = delete;

    /// Binds to 127.0.0.1 and serves on a thread of its own; why it cannot,
    /// or empty.
    std::string Start();
    /// The port it listens on, once started.
    int Port() const;
    /// Stops serving and waits for the requests in progress.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ka
