#pragma once
// The studio console's page (HTML, script, style and the chart library),
// built into the program so that it serves the page with no files beside
// it and no outside host.

#include <cstddef>
#include <string_view>

namespace ka {

struct WebAsset {
    std::string_view path; ///< "/", "/app.js", "/vendor/chart.umd.js"
    std::string_view mimeType;
    std::string_view bytes;
};

/// The asset served at `path`, or nullptr.
const WebAsset* FindWebAsset(std::string_view path);
/// Whether the chart library was bundled by the build (it needs npm once).
bool ChartLibraryBundled();

} // namespace ka
