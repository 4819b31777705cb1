#pragma once
// Addresses opened from a page: in a new tab of the browser.

#include <string>
#include <vector>

namespace ka {

/// A DesktopBrowser launcher for the web build: opens `argv[1]` (an address
/// DesktopBrowser has already checked) in a new tab, without giving that tab
/// a hold on the game's page. Main thread only.
bool OpenInNewTab(const std::vector<std::string>& argv);

} // namespace ka
