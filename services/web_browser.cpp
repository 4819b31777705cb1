#include "services/web_browser.h"

#include <emscripten.h>

namespace ka {
namespace {

// clang-format off
EM_JS(int, OpenTab, (const char* url), {
    // With noopener the browser hands back no window even when it opened one.
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
});
// clang-format on

} // namespace

bool OpenInNewTab(const std::vector<std::string>& argv) {
    if (argv.size() < 2) return false;
    return OpenTab(argv[1].c_str()) != 0;
}

} // namespace ka
