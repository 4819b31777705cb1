/*
 * Checks which addresses the desktop browser passes on to the system's opener and which it
 * refuses, without starting a program. Launches replaces the real launcher with a function that
 * records each argument list and returns a chosen result, while BrowserLog collects the warnings
 * logged meanwhile. Each address gets a fresh pair of them, so one launch or one log line can be
 * counted exactly. An accepted address must give one launch and no warning, a refused one a single
 * warning and no launch.
 */
#include "services/desktop/desktop_browser.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

/// Every warning of the "browser" domain while it lives.
class BrowserLog {
public:
    // The listener holds this object's address, so it has to be removed before the object goes.
    // The lines are declared before m_id and so already exist when the listener is registered.
    BrowserLog()
        : m_id(Log::AddListener(
              [this](LogLevel level, std::string_view domain, std::string_view message) {
                  if (domain == "browser" && level != LogLevel::Info) lines.emplace_back(message);
              })) {}
    ~BrowserLog() { Log::RemoveListener(m_id); }
    std::vector<std::string> lines;

private:
    int m_id;
};

/// An opener whose launches are only written down.
struct Launches {
    std::vector<std::vector<std::string>> runs;
    bool succeed = true;
    // The returned browser points back to this struct, which must outlive it. Its launcher notes
    // the arguments before answering with succeed, so a failed launch is recorded too.
    DesktopBrowser Opener() {
        return DesktopBrowser("xdg-open", [this](const std::vector<std::string>& argv) {
            runs.push_back(argv);
            return succeed;
        });
    }
};

TEST(DesktopBrowserTest, WebAndStoreAddressesGoToTheOpenerAsItsOneArgument) {
    constexpr const char* kOpened[] = {
        "https://knockabout.example/privacy", "http://example.com/a?b=c&d=e;f",
        "market://details?id=com.knockabout.game",
        "HTTPS://Example.com/$(reboot)`id`", // schemes ignore case; the rest is never a command
    };
    for (const char* url : kOpened) {
        Launches launches;
        BrowserLog log;
        EXPECT_TRUE(launches.Opener().Open(url)) << url;
        ASSERT_EQ(launches.runs.size(), 1u) << url;
        // The address stays one element of the argument list, with its ampersands, semicolons and
        // backquotes unchanged; no command line is built from it.
        EXPECT_EQ(launches.runs[0], (std::vector<std::string>{"xdg-open", url}));
        EXPECT_TRUE(log.lines.empty()) << url;
    }
}

TEST(DesktopBrowserTest, OtherAddressesAreRefusedWithALogLineAndNothingStarts) {
    const std::string kRefused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "ftp://example.com/",
        "intent://scan#Intent;end",
        "/usr/bin/xterm",
        "--help",
        "https:example.com",            // no "//"
        "https:///etc/passwd",          // no host
        "https://example.com/a b",      // whitespace splits nothing, but has no place in an address
        "https://example.com/\n-x",     // control characters
        "https://example.com/\xc3\xa9", // raw non-ASCII: addresses arrive percent-encoded
        "httpsx://example.com",
        "market:details?id=x",
        "https://" + std::string(3000, 'a'),
    };
    for (const std::string& url : kRefused) {
        Launches launches;
        BrowserLog log;
        EXPECT_FALSE(launches.Opener().Open(url)) << url;
        EXPECT_TRUE(launches.runs.empty()) << url;
        ASSERT_EQ(log.lines.size(), 1u) << url;
        EXPECT_NE(log.lines[0].find("refused"), std::string::npos) << log.lines[0];
        // Where char is signed, a raw byte such as 0xc3 is negative and fails the first
        // comparison, so neither it nor the newline of a refused address may reach the log
        // unchanged.
        for (char c : log.lines[0])
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "the log line stays printable: " << url;
    }
}

TEST(DesktopBrowserTest, AnOpenerThatDoesNotStartIsReportedAsNotOpened) {
    Launches launches;
    launches.succeed = false;
    BrowserLog log;
    EXPECT_FALSE(launches.Opener().Open("https://example.com/"));
    // The address itself is acceptable here, so the one warning comes from the failed launch and
    // not from a refusal.
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace ka
