#pragma once
// Moving a damaged store aside: a file the program keeps (the preference
// store, the event journal) that cannot be read as one is renamed, with the
// side files that belong to it, to a name that says when, so that a fresh
// one can start while the old stays for whoever wants to look at it.

#include <filesystem>
#include <string>

namespace ka {

/// Renames `file` (whatever it is: a file, a directory, a link, a FIFO)
/// and its "-wal" and "-shm" side files to "<file>.corrupt-<UTC time>",
/// or that with "-2" and on when an earlier move took the name. False with
/// the system's reason in `error` when the rename fails.
bool MoveDamagedFileAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
                          std::string& error);

} // namespace ka
