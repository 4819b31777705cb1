/*
 * Keeps a data directory to one process with an flock on a file inside it. Acquire makes the
 * directory, opens the lock file, takes the lock without waiting and only then writes its process
 * id; a process that is refused reads that id through ReadHolder for its message. The descriptor
 * carries the lock, so the object owns it until the destructor closes it.
 */
#include "runtime/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace ka {
namespace {

/// The process id the holder wrote, or 0.
long ReadHolder(int fd) {
    char buf[32] = {};
    // Reads at most 31 bytes, so the zeroed buffer stays terminated for strtol; the text 1234 and
    // a newline gives 1234, while an empty file or other text gives 0.
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(buf, &end, 10);
    return pid > 0 ? pid : 0;
}

} // namespace

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& dataDir,
                                                              std::string& error, long* heldBy) {
    if (heldBy) *heldBy = 0;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        error = "cannot create data directory " + dataDir.string() + ": " +
                (ec ? ec.message() : "not a directory");
        return nullptr;
    }
    const std::filesystem::path file = dataDir / kFileName;
    // No O_TRUNC: the lock is not ours yet, and truncating would wipe the holder's id. O_CLOEXEC
    // keeps a program started by exec from inheriting the descriptor and with it the lock.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A read-only directory: a lock file left there still tells whether
        // someone plays on it (flock needs no write access).
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(-1));
    }
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since reading the file and closing it may change errno.
        const int why = errno;
        const long pid = ReadHolder(fd);
        close(fd);
        if (heldBy) *heldBy = pid;
        if (why == EWOULDBLOCK) {
            error = "the data directory " + dataDir.string() + " is in use by " +
                    (pid ? "process " + std::to_string(pid) : std::string("another process")) +
                    "; only one game at a time can keep its progress there";
        } else {
            error =
                "cannot lock the data directory " + dataDir.string() + ": " + std::strerror(why);
        }
        return nullptr;
    }
    if (writable) {
        const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
        if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            // The lock holds all the same; only the holder's name is lost.
        }
    }
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock() {
    if (m_fd >= 0) close(m_fd); // releases the lock
}

} // namespace ka
