#include "analytics/firebase_handler.h"

#include "ads/networks/gdpr_work.h"
#include "ads/orchestration/ad_layer_state.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "analytics/event_text.h"
#include "platform/services.h"

#include <chrono>

namespace ka {
namespace {

void DebugLog(std::string_view message) {
    if (AdLayerState::Current()) AdLayerState::Current()->DebugLog(message);
}

} // namespace

void FirebaseHandler::Awake() {
    if (Instance) return;
    Instance = this;
    // The values belong to the run this handler starts.
    variationB = false;
    adTimer = 0;
}

std::function<void(bool)> FirebaseHandler::Continue(void (FirebaseHandler::*step)()) {
    // The handle is made here, on the main thread, and only read there; the
    // Firebase thread just carries it.
    return [self = Ref<FirebaseHandler>(this), step](bool) {
        ThreadDispatcher::Enqueue([self, step] {
            if (FirebaseHandler* handler = self.Get()) (handler->*step)();
        });
    };
}

void FirebaseHandler::Start() {
    // Collection starts once consent has settled where it is required.
    GDPRWork::WhenConsentSettled([self = Ref<FirebaseHandler>(this)] {
        if (self) self->StartAfterConsent();
    });
}

void FirebaseHandler::StartAfterConsent() {
    FirebaseSdk* firebase = Service<FirebaseSdk>();
    if (!firebase) {
        ReportAdTimer(std::nullopt);
        return;
    }
    firebase->CheckAndFixDependenciesAsync(
        [self = Ref<FirebaseHandler>(this)](FirebaseDependencyStatus status) {
            ThreadDispatcher::Enqueue([self, status] {
                if (FirebaseHandler* handler = self.Get()) handler->DependenciesChecked(status);
            });
        });
}

void FirebaseHandler::DependenciesChecked(FirebaseDependencyStatus status) {
    FirebaseSdk* firebase = Service<FirebaseSdk>();
    // Any other status leaves Firebase off for the run, silently.
    if (status != FirebaseDependencyStatus::Available || !firebase) {
        ReportAdTimer(std::nullopt);
        return;
    }
    app = firebase->DefaultInstance();
    firebase->SetAnalyticsCollectionEnabled(true);
    firebase->SetDefaultsAsync({}, Continue(&FirebaseHandler::FetchRemoteConfig));
    firebaseInitialized = true;
}

void FirebaseHandler::FetchRemoteConfig() {
    FirebaseSdk* firebase = Service<FirebaseSdk>();
    if (!firebase) return;
    // No cache: the values always come from the server.
    firebase->FetchAsync(std::chrono::seconds(0), Continue(&FirebaseHandler::FetchCompleted));
}

void FirebaseHandler::FetchCompleted() {
    FirebaseSdk* firebase = Service<FirebaseSdk>();
    if (!firebase) return;
    // The client's record decides, not the outcome of the fetch step: a
    // deferred fetch completes but leaves the record Pending. No retry.
    try {
        if (firebase->LastFetchStatus() == FirebaseLastFetchStatus::Success) {
            firebase->ActivateAsync(Continue(&FirebaseHandler::RemoteConfigActivated));
            return;
        }
    } catch (...) {
    }
    ReportAdTimer(std::nullopt);
}

void FirebaseHandler::RemoteConfigActivated() {
    FirebaseSdk* firebase = Service<FirebaseSdk>();
    if (!firebase) return;
    variationB = firebase->GetBoolean("variationB");
    adTimer = static_cast<float>(firebase->GetDouble("adTimer"));
    DebugLog(std::string("RemoteFireBase variationB Bool") + (variationB ? "True" : "False"));
    DebugLog("RemoteFireBase Timer Float" + EventNumber(adTimer));
    // The orchestrator starts its spacing timer from it when its switches
    // ask for that. A project without the key has no value, not a spacing
    // of 0: the document's own spacing stands, as after a failed fetch.
    if (firebase->GetValueSource("adTimer") == FirebaseValueSource::Static) {
        DebugLog("RemoteFireBase Timer has no value: the document's spacing stands");
        ReportAdTimer(std::nullopt);
        return;
    }
    ReportAdTimer(adTimer);
}

void FirebaseHandler::ReportAdTimer(std::optional<float> seconds) {
    if (AdLayerState* remote = AdLayerState::Current()) remote->FirebaseAdTimerResolved(seconds);
}

void FirebaseHandler::Log_MyFireBase_Event(std::string_view EventName) {
    if (!firebaseInitialized) return;
    if (FirebaseSdk* firebase = Service<FirebaseSdk>()) firebase->LogEvent(EventName);
}

void FirebaseHandler::SendFirebaseConsentDetail(char ad_Personalization) {
    const FirebaseConsentStatus status =
        ad_Personalization == '1' ? FirebaseConsentStatus::Granted : FirebaseConsentStatus::Denied;
    consentdata[FirebaseConsentType::AnalyticsStorage] = status;
    consentdata[FirebaseConsentType::AdStorage] = status;
    consentdata[FirebaseConsentType::AdUserData] = status;
    consentdata[FirebaseConsentType::AdPersonalization] = status;
    _consentStatus = status;
    if (FirebaseSdk* firebase = Service<FirebaseSdk>()) firebase->SetConsent(consentdata);
}

KA_REGISTER_COMPONENT(FirebaseHandler)

} // namespace ka
