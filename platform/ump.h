#pragma once
// The consent platform of the AdMob network (Google's User Messaging
// Platform) as the game uses it: refresh the consent information with the
// request's parameters, see whether a form is available, load a form and
// show it. The answers themselves are the platform's: it keeps them in its
// own store, where the ad networks read the purpose consents.
//
// Every completion callback may arrive on any thread (the platform's own, or
// the caller's); a caller that changes game state from one hands the work to
// the main-thread dispatcher. The calls themselves may be made from any
// thread; a form is shown over the game, from the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ka {

/// Where the player's consent stands for this app.
enum class ConsentStatus {
    Unknown,     ///< not yet known (before an update, or after a failed one)
    NotRequired, ///< the player's region asks for no consent
    Required,    ///< consent is needed and not yet given
    Obtained,    ///< the player has answered the form (either way)
};

/// The region the platform pretends the device is in, for testing.
enum class DebugGeography { Disabled, EEA, NotEEA };

/// Testing switches of a consent request.
struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    /// Hashed ids of the devices that get the debug settings (32 upper-case
    /// hexadecimal digits each).
    std::vector<std::string> testDeviceHashedIds;
};

/// What the app tells the platform with each consent-information update.
struct ConsentRequestParameters {
    /// The player is under the age of consent: no personalised adverts.
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

/// A failed update, load or show.
struct FormError {
    int errorCode = 0;
    std::string message;
};

/// Completion of an update or a show; no error means it succeeded.
using ConsentCallback = std::function<void(std::optional<FormError> error)>;

/// A loaded consent form.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    /// Shows the form over the game; `closed` follows once the player has
    /// answered (or the form could not be shown). Main thread.
    virtual void Show(ConsentCallback closed) = 0;
};

/// Completion of a form load: the form, or an error.
using ConsentFormCallback =
    std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

/// The platform's consent information and forms.
class UserMessagingPlatform {
public:
    virtual ~UserMessagingPlatform() = default;
    /// Refreshes the consent information; `updated` follows.
    virtual void Update(const ConsentRequestParameters& request, ConsentCallback updated) = 0;
    /// Whether a form can be loaded (known after a successful update).
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    /// Loads the form; `loaded` follows with it or with an error.
    virtual void LoadConsentForm(ConsentFormCallback loaded) = 0;
};

/// "unknown", "not required", "required" or "obtained".
inline const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::NotRequired:
        return "not required";
    case ConsentStatus::Required:
        return "required";
    case ConsentStatus::Obtained:
        return "obtained";
    default:
        return "unknown";
    }
}

} // namespace ka
