/*
 * Resolves the data folder on each call, so a changed environment variable counts from the next
 * one.
 */
#include "runtime/assets_directory.h"

#include <cstdlib>

namespace ka {

std::filesystem::path AssetsDirectory() {
    if (const char* dir = std::getenv("KA_ASSETS_DIR"); dir && *dir) return dir;
    return SourceDirectory() / "assets";
}

std::filesystem::path SourceDirectory() {
    return KA_SOURCE_DIR;
}

} // namespace ka
