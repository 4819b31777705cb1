#pragma once
// Reading a file that came from outside the program (a settings file, a
// document, a store the player may have replaced): only a regular file, and
// only up to a size, so that /dev/zero, a FIFO or a directory in its place
// gives a clear error instead of a hang or a process that grows without end.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace ka {

/// Larger than any file the game reads or writes (level files are a few
/// KiB, documents tens of KiB), small enough to hold in memory at once.
inline constexpr std::size_t kMaxTextFileBytes = 8u << 20;

enum class FileLinks {
    Follow, ///< a symbolic link is read through, as a shell would
    Refuse, ///< a symbolic link is an error (files the program owns)
};

/// Why `file` cannot be read as a regular file of at most `maxBytes` bytes,
/// or empty when it can. Opening never blocks (a FIFO is refused, not
/// waited on), and a file that grows while read is cut at the limit and
/// refused.
std::string ReadRegularFile(const std::filesystem::path& file, std::string& text,
                            std::size_t maxBytes = kMaxTextFileBytes,
                            FileLinks links = FileLinks::Follow);

/// Whether `file` is absent, or present as something other than a regular
/// file (a directory, FIFO, device or link), which a store cannot use.
/// Does not follow links.
bool IsPresentButNotRegular(const std::filesystem::path& file);

/// Replaces `file` with `text` in one step: written to a temporary file
/// beside it and renamed over, so a reader never sees half a file and a
/// symbolic link in its place is replaced rather than written through.
/// Why it could not, or empty.
std::string ReplaceFileText(const std::filesystem::path& file, std::string_view text);

} // namespace ka
