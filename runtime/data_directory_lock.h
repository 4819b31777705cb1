#pragma once
// One process at a time plays on a data directory: two games writing one
// store would each overwrite the other's progress.

#include <filesystem>
#include <memory>
#include <string>

namespace ka {

/// An exclusive lock on a data directory, held from Acquire until the
/// object is destroyed or the process ends (a killed process leaves no
/// stale lock: the kernel drops it). The lock file holds the holder's
/// process id, so that a second instance can say who holds it.
class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "knockabout.lock";

    /// The lock, creating `dataDir` when needed; nullptr with `error` set
    /// when another process holds it (the error names that process) or it
    /// cannot be taken. `heldBy` gets the holder's process id when known.
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& dataDir,
                                                      std::string& error, long* heldBy = nullptr);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    /// False when the directory is read-only: no lock file could be written,
    /// and so no store can be either; the lock is then held on nothing.
    bool Held() const { return m_fd >= 0; }

private:
    explicit DataDirectoryLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace ka
