#include "runtime/parallel_json_files.h"

#include "runtime/file_text.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace ka {
namespace {

/// Enough workers for nlohmann's parse to keep ahead of the building
/// thread, few enough not to crowd a phone's cores.
constexpr std::size_t kMaxWorkers = 3;

std::size_t WorkersFor(std::size_t files) {
#ifdef __EMSCRIPTEN__
    // The page's files live on its main thread, which a worker's read waits
    // for: the taker reads them itself instead.
    (void)files;
    return 0;
#else
    const std::size_t cores = std::max(2u, std::thread::hardware_concurrency());
    return std::min({kMaxWorkers, cores - 1, files});
#endif
}

} // namespace

ParallelJsonFiles::ParallelJsonFiles(std::vector<std::filesystem::path> paths, Parse parse)
    : m_paths(std::move(paths)), m_parse(parse), m_promised(m_paths.size()),
      m_taken(m_paths.size(), false) {
    m_files.reserve(m_paths.size());
    for (auto& p : m_promised)
        m_files.push_back(p.get_future());
    const std::size_t workers = WorkersFor(m_paths.size());
    m_workers.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

ParallelJsonFiles::~ParallelJsonFiles() {
    // Files not yet started are skipped, so a loader that stops early does
    // not wait for the whole list.
    m_next.store(m_paths.size());
    m_workers.clear();
}

ParsedJsonFile ParallelJsonFiles::Take(std::size_t i) {
    m_taken[i] = true;
    if (m_workers.empty()) return Load(i);
    return m_files[i].get();
}

ParsedJsonFile ParallelJsonFiles::Load(std::size_t i) const {
    ParsedJsonFile f;
    f.unreadable = ReadRegularFile(m_paths[i], f.text);
    f.parsed = f.unreadable.empty() && m_parse(f);
    return f;
}

bool ParallelJsonFiles::TakeListed(const std::filesystem::path& path, ParsedJsonFile& out) {
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        if (!m_taken[i] && m_paths[i] == path) {
            out = Take(i);
            return true;
        }
    return false;
}

void ParallelJsonFiles::Work() {
    for (std::size_t i = m_next++; i < m_paths.size(); i = m_next++) {
        try {
            m_promised[i].set_value(Load(i));
        } catch (...) {
            // Out of memory, most likely: the taker meets it, not the worker.
            m_promised[i].set_exception(std::current_exception());
        }
    }
}

} // namespace ka
