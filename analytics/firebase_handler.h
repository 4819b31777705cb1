#pragma once
// Starts Firebase (dependency check, default app, Analytics collection),
// reads the two Remote Config values "variationB" and "adTimer", logs plain
// named events, and hands the player's consent to Analytics. Until the
// dependency check reports the client available, events are dropped.
//
// Firebase completes its steps on its own threads; every continuation here
// comes back to the main thread through the dispatcher before it touches
// anything. Main thread.

#include "platform/engine.h"
#include "platform/firebase.h"

#include <functional>
#include <optional>
#include <string_view>

namespace ka {

class FirebaseHandler final : public Component {
    KA_COMPONENT(FirebaseHandler)
public:
    static inline Ref<FirebaseHandler> Instance;
    /// Remote Config "variationB"; false until fetched. Only logged.
    static inline bool variationB = false;
    /// Remote Config "adTimer", in seconds; 0 until fetched.
    static inline float adTimer = 0;

    void Awake() override;
    void Start() override;

    /// Logs the event when Firebase is up; drops it otherwise (no queue).
    void Log_MyFireBase_Event(std::string_view EventName);
    /// '1' grants all four consent purposes; any other character denies them.
    void SendFirebaseConsentDetail(char ad_Personalization);

    bool Initialized() const { return firebaseInitialized; }
    FirebaseConsentStatus ConsentStatus() const { return _consentStatus; }

protected:
    bool firebaseInitialized = false;

private:
    void StartAfterConsent();
    void DependenciesChecked(FirebaseDependencyStatus status);
    void FetchRemoteConfig();
    void FetchCompleted();
    void RemoteConfigActivated();
    /// Tells the orchestrator the spacing time, or that none will come.
    void ReportAdTimer(std::optional<float> seconds);
    /// A completion for Firebase: from whichever thread it is called on, it
    /// brings `step` to the main thread and runs it there if this handler
    /// still exists.
    std::function<void(bool)> Continue(void (FirebaseHandler::*step)());

    FirebaseApp app;
    FirebaseConsentStatus _consentStatus = FirebaseConsentStatus::Denied;
    FirebaseConsentMap consentdata;
};

} // namespace ka
