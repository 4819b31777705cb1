#pragma once
// Opening addresses outside the game: a web page in the browser, the app's
// listing in the store. What opens them is the platform's business (an
// intent on a phone, the desktop's opener program here); the game only
// hands over the address.

#include <memory>
#include <string>
#include <string_view>

namespace ka {

/// Hands addresses to whatever the platform opens them with. Main thread only.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Asks for `url` to be opened and returns without waiting for it; false
    /// when the address was refused or the opener could not be started.
    virtual bool Open(std::string_view url) = 0;
};

/// The game's way out to the browser and the store, through the engine's
/// UrlOpener service (platform/services.h). Main thread only.
class Browser {
public:
    /// Opens `url` with the engine's opener; false when it was not opened
    /// (and with a warning when there is no opener).
    static bool OpenURL(std::string_view url);
};

/// The app's identity and its addresses outside the game: settings of the
/// app, kept in this one place.
struct AppLinks {
    /// The package identifier the app is published under.
    static constexpr std::string_view kPackageIdentifier = "com.knockabout.game";
    /// The page of the privacy policy the age panel links to.
    static constexpr std::string_view kPrivacyPolicyUrl = "https://knockabout.example/privacy";
};

} // namespace ka
