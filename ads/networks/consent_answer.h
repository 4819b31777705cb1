#pragma once
// The player's own answer to the consent form, read back from the consent
// platform's store through the purpose consents the MAX SDK reports, so
// that every service is told what the player chose and not merely that the
// form was closed. Main thread only.

namespace ka {

struct ConsentAnswer {
    /// Personalised adverts: storing on the device (TCF purpose 1) and an
    /// advertising profile made and used (purposes 3 and 4).
    bool adPersonalization = false;
    /// The player's data sent for advertising: storing (1) and measuring
    /// adverts (7).
    bool adUserData = false;

    /// Both granted: what a single consent flag reports.
    bool Granted() const { return adPersonalization && adUserData; }
    static char Character(bool granted) { return granted ? '1' : '0'; }

    /// The stored answer; unknown purposes (or no SDK) count as refused.
    static ConsentAnswer Read();
};

} // namespace ka
