#pragma once
// Which requests the studio console answers. It listens on loopback only,
// but a web page open in the same browser can still reach loopback: a page
// on another site can send requests to it directly (cross-site), and a
// hostile name server can point a name of its own at 127.0.0.1 (DNS
// rebinding) so that the browser treats the console as that site. So the
// console answers only requests addressed to itself by its own name and
// port, from its own page or from no page at all (a command-line client),
// and takes state-changing requests only as JSON, which no cross-site form
// can send without the browser first asking (and being refused).

#include <string>
#include <string_view>

namespace ka {

struct GuardedRequest {
    std::string_view method;      ///< "GET", "POST", ...
    std::string_view host;        ///< the Host header
    std::string_view origin;      ///< the Origin header; empty when absent
    std::string_view fetchSite;   ///< Sec-Fetch-Site; empty when absent
    std::string_view contentType; ///< Content-Type; empty when absent
};

/// Why the console refuses `request`, or empty when it answers it. `port`
/// is the one it listens on.
std::string RefuseReason(const GuardedRequest& request, int port);

} // namespace ka
