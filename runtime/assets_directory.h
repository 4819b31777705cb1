#pragma once
// Where the game's data files (prefabs, level templates, settings) are read.

#include <filesystem>

namespace ka {

/// $KA_ASSETS_DIR when it is set and not empty (an installed copy, or a
/// test's own files); otherwise the assets/ folder of the source tree the
/// program was built from.
std::filesystem::path AssetsDirectory();

/// The source tree the program was built from (its tests read shipped files
/// there). Only one translation unit knows it, so the build's location does
/// not reach every compile and a compiler cache serves any checkout.
std::filesystem::path SourceDirectory();

} // namespace ka
