#include "platform/browser.h"

#include "platform/log.h"

namespace ka {
namespace {

std::shared_ptr<UrlOpener>& Opener() {
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

} // namespace

void Browser::Install(std::shared_ptr<UrlOpener> opener) {
    Opener() = std::move(opener);
}

UrlOpener* Browser::Current() {
    return Opener().get();
}

bool Browser::OpenURL(std::string_view url) {
    UrlOpener* opener = Current();
    if (!opener) {
        Log::Warning("browser", "no opener installed: an address was not opened");
        return false;
    }
    return opener->Open(url);
}

} // namespace ka
