#pragma once
// Files read and parsed as JSON on worker threads, so that a loader's main
// thread can build from the first files while the rest are still being read.

#include "runtime/joining_thread.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

/// One file as the workers left it.
struct ParsedJsonFile {
    std::string text;
    std::string unreadable; ///< why the file could not be read; empty when it was
    bool parsed = false;    ///< `doc` holds the text parsed
    nlohmann::json doc;
    /// What the parse found worth knowing before the load (a template's
    /// root name and the templates it names), as the parse chose to note.
    std::string name;
    std::vector<std::string> needs;
};

/// Reads and parses a list of files on a few worker threads, taken in list
/// order, while the thread that made it goes on (in a browser page, Take
/// reads and parses each file itself). Take is main-thread side only; the
/// workers touch nothing but their own files.
class ParallelJsonFiles {
public:
    /// How a file's `text` becomes its `doc` (and notes): true when `doc`
    /// holds it. Runs on a worker; it must touch nothing but its file.
    using Parse = bool (*)(ParsedJsonFile& file);

    ParallelJsonFiles(std::vector<std::filesystem::path> paths, Parse parse);
    /// Waits for the workers; files not taken are dropped.
    ~ParallelJsonFiles();
    ParallelJsonFiles(const ParallelJsonFiles&) = delete;
    ParallelJsonFiles& operator=(const ParallelJsonFiles&) = delete;

    std::size_t Size() const { return m_paths.size(); }
    const std::filesystem::path& Path(std::size_t i) const { return m_paths[i]; }
    /// File `i`, waiting for it alone; each file is taken once.
    ParsedJsonFile Take(std::size_t i);
    /// Takes the file listed as `path` (compared as spelt) into `out`;
    /// false when it is not listed or was taken already.
    bool TakeListed(const std::filesystem::path& path, ParsedJsonFile& out);

private:
    void Work();
    ParsedJsonFile Load(std::size_t i) const;

    const std::vector<std::filesystem::path> m_paths;
    const Parse m_parse;
    std::vector<std::promise<ParsedJsonFile>> m_promised;
    std::vector<std::future<ParsedJsonFile>> m_files;
    std::vector<bool> m_taken;
    std::atomic<std::size_t> m_next{0};
    std::vector<JoiningThread> m_workers;
};

} // namespace ka
