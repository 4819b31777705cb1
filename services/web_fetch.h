#pragma once
// HTTP through the browser's fetch, for the outside calls a page makes (the
// remote configuration, the connectivity probe): a page has no sockets.

#include <cstddef>
#include <string>

namespace ka {

struct WebFetchAnswer {
    bool answered = false; ///< false: no answer (offline, refused, timed out)
    bool timedOut = false;
    bool tooLarge = false;
    int status = 0;
    std::string body;
    /// The address the answer finally came from (the browser follows
    /// redirects itself).
    std::string finalUrl;
    std::string error;
};

/// A GET of `url` that gives up after `timeoutSeconds` in all and keeps at
/// most `maxBytes` of the body (more is `tooLarge`). Blocks: call it on a
/// worker thread, never the main one, whose event loop the fetch needs.
WebFetchAnswer WebFetchGet(const std::string& url, float timeoutSeconds, std::size_t maxBytes);

/// The browser's own idea of being online (navigator.onLine). Any thread.
bool WebBrowserOnline();

/// The page's own address, less its query and fragment. Any thread.
std::string WebPageAddress();

} // namespace ka
