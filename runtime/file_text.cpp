/*
 * Reads whole files under a size limit and replaces them through a temporary file. Both functions
 * return an empty string on success and otherwise a message with the path and the reason. Reading
 * checks the opened descriptor rather than the path, so the file that was checked is the file that
 * is read. Writing touches the real name only in the final rename, so a failure before that leaves
 * the old file as it was.
 */
#include "runtime/file_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ka {
namespace {

std::string Why(const std::filesystem::path& file, int err) {
    return file.string() + ": cannot read the file (" + std::strerror(err) + ")";
}

/// Closes the descriptor on every path out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::string ReadRegularFile(const std::filesystem::path& file, std::string& text,
                            std::size_t maxBytes, FileLinks links) {
    text.clear();
    // O_NONBLOCK lets the open of a FIFO return at once, so the type check below can refuse it.
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == FileLinks::Refuse) flags |= O_NOFOLLOW;
    Descriptor d{::open(file.c_str(), flags)};
    if (d.fd < 0) {
        // With O_NOFOLLOW, ELOOP means the last part of the path is a link. When links are
        // followed it means a loop of links and gets the general message.
        if (errno == ELOOP && links == FileLinks::Refuse)
            return file.string() + ": a symbolic link, which is not followed";
        return Why(file, errno);
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) return Why(file, errno);
    if (S_ISDIR(st.st_mode)) return file.string() + ": a directory, not a file";
    if (!S_ISREG(st.st_mode)) return file.string() + ": not a regular file";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
    // A regular file never blocks; reads below go as they would.
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The file may have grown since fstat: read on up to the limit.
            if (text.size() > maxBytes) {
                text.clear();
                return file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
            }
            // Grows to one byte past the limit at most, which tells a full file from one too
            // large. With a limit of 10, a 10-byte file fills the buffer, which grows to 11, and
            // the next read returns 0. An eleventh byte would fill it again and be refused.
            text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(d.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved at once, since later calls may change errno.
            const int err = errno;
            text.clear();
            return Why(file, err);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (got > maxBytes) {
        text.clear();
        return file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
    }
    return {};
}

bool IsPresentButNotRegular(const std::filesystem::path& file) {
    struct stat st {};
    // Any lstat failure gives false, an absent file included.
    if (::lstat(file.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode);
}

std::string ReplaceFileText(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path temp = file.string() + ".new";
    // O_EXCL after removing a leftover: a link planted at the temporary
    // name is removed, never written through.
    ::unlink(temp.c_str());
    Descriptor d{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644)};
    if (d.fd < 0) return "cannot write " + temp.string() + ": " + std::strerror(errno);
    std::size_t put = 0;
    while (put < text.size()) {
        const ssize_t n = ::write(d.fd, text.data() + put, text.size() - put);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::unlink(temp.c_str());
            return "cannot write " + temp.string() + ": " + std::strerror(err);
        }
        put += static_cast<std::size_t>(n);
    }
    // The data is forced to disk before the rename, so that the name does not come to point at
    // text not yet written.
    int err = ::fsync(d.fd) == 0 ? 0 : errno;
    const int fd = d.fd;
    // Disowned before the explicit close, whose result is needed here, so the destructor does not
    // close the same number twice.
    d.fd = -1;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return "cannot write " + temp.string() + ": " + std::strerror(err);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return "cannot replace " + file.string() + ": " + std::strerror(err);
    }
    return {};
}

} // namespace ka
