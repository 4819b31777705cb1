// The real launcher, with harmless programs in place of a browser.

#include "services/desktop/desktop_browser.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

TEST(DesktopBrowserSpawnTest, StartsAProgramOnPathAndTellsWhenThereIsNone) {
    EXPECT_TRUE(DesktopBrowser::Spawn({"true", "https://example.com/"}));
    EXPECT_FALSE(DesktopBrowser::Spawn({"ka-no-such-opener-program", "https://example.com/"}));
    EXPECT_FALSE(DesktopBrowser::Spawn({}));
    DesktopBrowser opener("true");
    EXPECT_TRUE(opener.Open("https://example.com/"));
}

} // namespace
} // namespace ka
