/*
 * Blocks the calling thread for one browser GET and copies the outcome into a plain answer; also
 * reads the page's online state and address through JavaScript. Those two reads happen on the main
 * runtime thread: a call from another thread is run there and waited for.
 */
#include "services/web_fetch.h"

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ka {
namespace {

// clang-format off
EM_JS(int, BrowserOnline, (), {
    return typeof navigator === 'undefined' || navigator.onLine !== false ? 1 : 0;
});
// The string is allocated on the wasm heap, one byte longer than its UTF-8 length for the closing
// zero, and WebPageAddress frees it.
EM_JS(char*, PageAddress, (), {
    const here = typeof location === "undefined" ? "" : location.href.split(/[?#]/)[0];
    const n = lengthBytesUTF8(here) + 1;
    const p = _malloc(n);
    stringToUTF8(here, p, n);
    return p;
});
// clang-format on

int OnlineOnMainThread() {
    return BrowserOnline();
}

char* PageAddressOnMainThread() {
    return PageAddress();
}

} // namespace

WebFetchAnswer WebFetchGet(const std::string& url, float timeoutSeconds, std::size_t maxBytes) {
    WebFetchAnswer a;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    // A zero, negative, infinite or NaN timeout becomes 10 seconds; 2.5 gives 2500 milliseconds.
    const float seconds = timeoutSeconds > 0 && std::isfinite(timeoutSeconds) ? timeoutSeconds : 10;
    attr.timeoutMSecs = static_cast<unsigned long>(seconds * 1000.0f);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        a.error = "the browser would not fetch " + url;
        return a;
    }
    a.status = fetch->status;
    // Status 0 is no answer at all: offline, refused, blocked or timed out.
    a.answered = fetch->status != 0;
    a.timedOut = !a.answered && fetch->readyState == 4 && std::strstr(fetch->statusText, "Timeout");
    if (!a.answered) a.error = fetch->statusText[0] ? fetch->statusText : "no answer";
    // An oversized body is dropped whole, not cut: body stays empty, while the status is still
    // reported.
    if (fetch->numBytes > maxBytes) {
        a.tooLarge = true;
    } else if (fetch->data) {
        a.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    a.finalUrl = url;
    // Closing frees the fetch, so the status, error text and body must have been copied before
    // this.
    emscripten_fetch_close(fetch);
    return a;
}

bool WebBrowserOnline() {
    if (emscripten_is_main_runtime_thread()) return OnlineOnMainThread() != 0;
    return emscripten_sync_run_in_main_runtime_thread(EM_FUNC_SIG_I, OnlineOnMainThread) != 0;
}

std::string WebPageAddress() {
    // The proxied call returns an int, so the pointer travels as one and is cast back here.
    char* text = emscripten_is_main_runtime_thread()
                     ? PageAddressOnMainThread()
                     : reinterpret_cast<char*>(
                           static_cast<uintptr_t>(emscripten_sync_run_in_main_runtime_thread(
                               EM_FUNC_SIG_I, PageAddressOnMainThread)));
    std::string address = text ? text : "";
    std::free(text);
    return address;
}

} // namespace ka
