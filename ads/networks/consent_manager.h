#pragma once
// Works out, from the MAX SDK, whether the player is in the GDPR region and
// whether every consent purpose that personalised adverts need is granted,
// and keeps both answers in the preference store. Main thread only.

#include <array>

namespace ka {

class ConsentManager {
public:
    /// TCF purposes asked, in this order: together they make adverts personalised.
    static constexpr std::array<int, 7> kPurposes{1, 2, 3, 4, 7, 9, 10};

    /// "Consent_isEurArea": true only when it holds 1.
    static bool isEurArea();
    static void isEurArea(bool value);
    /// "Consent_isPersonalized": the same rule.
    static bool isPersonalized();
    static void isPersonalized(bool value);

    /// Decides and stores both flags from the MAX SDK's configuration and
    /// purpose consents; a missing SDK knows no region and no consent.
    static void GatherConsent();

private:
    static void CheckPurpose();
};

} // namespace ka
