#pragma once
// Runs the consent platform's flow when its scene starts: refreshes the
// consent information, loads the consent form and shows it while consent is
// required; each time the player completes it, and at each start that finds
// an answer stored, Firebase and Adjust are told the player's answer. Until
// the flow has settled (consent obtained, or not required where the player
// is), nothing that needs consent may start: WhenConsentSettled holds it
// back. The object survives scene loads, so a form still open when the scene
// changes is answered and reported.
//
// The platform's completions may arrive on its own threads; each is handed
// to the main-thread dispatcher before anything else happens. Main thread.

#include "platform/engine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ka {

class ConsentForm;
class Splash;
struct FormError;

class GDPRWork final : public Component {
    KA_COMPONENT(GDPRWork)
public:
    /// The first flow created; it decides when consent has settled.
    static inline Ref<GDPRWork> Instance;

    /// The hashed id (32 upper-case hexadecimal digits) of the test device
    /// given the debug settings.
    std::string TestDeviceHashedId = "6C3E2B8F0D1A4957B2E84F1C9A7D3E05";

    /// The last consent form loaded.
    std::shared_ptr<ConsentForm> _consentForm;
    /// '1' once a completed form's answer granted consent, '0' otherwise.
    char ispersonlizd = '0';

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Runs `then` once the consent flow has settled; at once when it has,
    /// or when the game runs no consent flow.
    static void WhenConsentSettled(std::function<void()> then);
    /// The flow has settled (or there is none).
    static bool ConsentSettled();

    /// "Consent_isUnderAge": the player answered the age gate with "<13".
    static bool IsUnderAge();

private:
    Routine Begin();
    /// A first run asks the region before the age is known.
    void ProbeRegion();
    void RequestConsentInfo();
    void ConsentInfoUpdated(std::optional<FormError> error);
    void LoadForm();
    void FormLoaded(std::shared_ptr<ConsentForm> form, std::optional<FormError> error);
    void FormClosed(std::optional<FormError> error);
    /// Tells Firebase and Adjust the stored answer.
    void ReportAnswer();
    /// The flow ends here; consent has settled when the platform says so.
    void Stop();
    void Settle();

    bool m_settled = false;
    bool m_answerReported = false;
    std::vector<std::function<void()>> m_waiting;
    Ref<Splash> m_splash;
};

} // namespace ka
