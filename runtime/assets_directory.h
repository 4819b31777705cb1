#pragma once
// Where the game's data files (prefabs, level templates, settings) are read.

#include <filesystem>

namespace ka {

/// $KA_ASSETS_DIR when it is set and not empty (an installed copy, or a
/// test's own files); otherwise the assets/ folder of the source tree the
/// program was built from.
std::filesystem::path AssetsDirectory();

} // namespace ka
