/*
 * Checks the rule that decides, from a request's method and headers alone, whether the local
 * server answers it. An empty reason means the request is answered; any text is the reason for
 * refusing it. The table covers the default set-up on one port, and the second test covers port
 * 80, where names may leave the port out.
 */
#include "studio/request_guard.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr int kPort = 8765;

TEST(RequestGuardTest, AnswersOnlyItsOwnPageOrNoPage) {
    struct Case {
        const char* what;
        // Filled in the order method, Host, Origin, Sec-Fetch-Site, Content-Type; an empty string
        // stands for a header that was not sent.
        GuardedRequest request;
        bool answered;
    };
    // Each refused row departs from an accepted one in a few headers, so it shows what is
    // decisive. Port 87650, for example, begins with 8765 and would pass a prefix comparison.
    const Case cases[] = {
        {"its page, loading", {"GET", "127.0.0.1:8765", "", "same-origin", ""}, true},
        {"typed into the address bar", {"GET", "localhost:8765", "", "none", ""}, true},
        {"a command-line client", {"GET", "127.0.0.1:8765", "", "", ""}, true},
        {"its page, posting JSON",
         {"POST", "127.0.0.1:8765", "http://127.0.0.1:8765", "same-origin", "application/json"},
         true},
        {"JSON with a charset",
         {"PUT", "localhost:8765", "http://localhost:8765", "", "application/json; charset=utf-8"},
         true},
        // DNS rebinding: the browser believes it talks to the attacker's name.
        {"a rebound name", {"GET", "evil.example:8765", "", "same-origin", ""}, false},
        {"no Host at all", {"GET", "", "", "", ""}, false},
        {"its address on another port", {"GET", "127.0.0.1:8766", "", "", ""}, false},
        {"a Host that only starts like its own", {"GET", "127.0.0.1:87650", "", "", ""}, false},
        {"another site's page",
         {"POST", "127.0.0.1:8765", "http://evil.example", "cross-site", "application/json"},
         false},
        {"another site's page, no fetch metadata",
         {"GET", "127.0.0.1:8765", "http://evil.example", "", ""},
         false},
        {"an opaque origin", {"GET", "127.0.0.1:8765", "null", "", ""}, false},
        {"https on its name", {"GET", "127.0.0.1:8765", "https://127.0.0.1:8765", "", ""}, false},
        {"a page on another local port",
         {"GET", "127.0.0.1:8765", "http://127.0.0.1:3000", "same-site", ""},
         false},
        {"a same-site page with no Origin", {"GET", "127.0.0.1:8765", "", "same-site", ""}, false},
        // A cross-site form can send these without asking first.
        {"a form post",
         {"POST", "127.0.0.1:8765", "", "", "application/x-www-form-urlencoded"},
         false},
        {"a text post", {"PUT", "127.0.0.1:8765", "", "", "text/plain"}, false},
        {"a change with no type", {"POST", "127.0.0.1:8765", "", "", ""}, false},
    };
    // The table holds only whether a reason is given, so its wording can change freely.
    for (const Case& c : cases)
        EXPECT_EQ(RefuseReason(c.request, kPort).empty(), c.answered) << c.what;
}

TEST(RequestGuardTest, OnPortEightyTheNameStandsAlone) {
    // HTTP clients leave the default port 80 out of Host and Origin, so the bare name has to
    // match.
    EXPECT_EQ(RefuseReason({"GET", "127.0.0.1", "http://127.0.0.1", "", ""}, 80), "");
    // The port written out in full is accepted too.
    EXPECT_EQ(RefuseReason({"GET", "localhost:80", "", "", ""}, 80), "");
    // On 8765 a bare name means port 80, which is another server.
    EXPECT_NE(RefuseReason({"GET", "127.0.0.1", "", "", ""}, kPort), "");
}

} // namespace
} // namespace ka
