/*
 * Passes an address to the installed UrlOpener and returns its answer, or false when none is
 * installed.
 */
#include "platform/browser.h"

#include "platform/log.h"
#include "platform/services.h"

namespace ka {

bool Browser::OpenURL(std::string_view url) {
    UrlOpener* opener = Service<UrlOpener>();
    if (!opener) {
        Log::Warning("browser", "no opener installed: an address was not opened");
        return false;
    }
    return opener->Open(url);
}

} // namespace ka
