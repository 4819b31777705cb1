/*
 * Renames a file to a free name stamped with the UTC time, then gives its side files names built
 * on the new one.
 */
#include "runtime/damaged_file.h"

#include <ctime>
#include <system_error>

namespace ka {
namespace {

/// "20261222T194800Z": when the file was moved aside, in UTC.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Taken(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as taken. This
    // matters because rename on POSIX silently replaces an existing file.
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

} // namespace

bool MoveDamagedFileAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
                          std::string& error) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    movedTo = base;
    for (int n = 1; Taken(movedTo); ++n)
        movedTo = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, movedTo, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = file.string() + suffix;
        // The suffix stays last, so "x.db-wal" ends up beside "x.db.corrupt-<time>" as
        // "x.db.corrupt-<time>-wal".
        if (Taken(side)) std::filesystem::rename(side, movedTo.string() + suffix, ec);
    }
    return true;
}

} // namespace ka
