#pragma once
// Where the player's data (the preference store) lives on a desktop.

#include <filesystem>
#include <string_view>

namespace ka {

/// `overrideDir` when it is not empty (the `--data-dir` option); otherwise
/// $XDG_DATA_HOME/knockabout when that is an absolute path, otherwise
/// ~/.local/share/knockabout. The directory is not created here.
std::filesystem::path ResolveDataDirectory(std::string_view overrideDir = {});

} // namespace ka
