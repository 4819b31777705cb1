#include "studio/request_guard.h"

namespace ka {
namespace {

/// The names the console goes by; anything else reached it through a name
/// someone else controls.
bool OwnHost(std::string_view host, int port) {
    // On port 80 a browser leaves the port out.
    if (port == 80 && (host == "127.0.0.1" || host == "localhost")) return true;
    const std::string p = ":" + std::to_string(port);
    return host == "127.0.0.1" + p || host == "localhost" + p;
}

bool OwnOrigin(std::string_view origin, int port) {
    return origin.starts_with("http://") && OwnHost(origin.substr(7), port);
}

bool IsJson(std::string_view contentType) {
    const std::string_view type = contentType.substr(0, contentType.find(';'));
    return type == "application/json";
}

} // namespace

std::string RefuseReason(const GuardedRequest& r, int port) {
    if (!OwnHost(r.host, port)) return "the Host is not this console's own";
    // A browser sends "null" for opaque origins (sandboxed frames, files):
    // not the console's page either.
    if (!r.origin.empty() && !OwnOrigin(r.origin, port))
        return "the Origin is not this console's own";
    if (!r.fetchSite.empty() && r.fetchSite != "same-origin" && r.fetchSite != "none")
        return "the request comes from another site";
    const bool reads = r.method == "GET" || r.method == "HEAD";
    if (!reads && !IsJson(r.contentType)) return "a change must be sent as application/json";
    return {};
}

} // namespace ka
