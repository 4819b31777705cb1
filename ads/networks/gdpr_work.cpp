#include "ads/networks/gdpr_work.h"

#include "ads/networks/adjust_handler.h"
#include "ads/networks/consent_answer.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "analytics/firebase_handler.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ump.h"
#include "player/splash.h"

namespace ka {
namespace {

constexpr const char* kUnderAgeKey = "Consent_isUnderAge";

UserMessagingPlatform* Ump() {
    return Service<UserMessagingPlatform>();
}

} // namespace

void GDPRWork::VisitFields(FieldVisitor& v) {
    Field(v, "TestDeviceHashedId", TestDeviceHashedId);
}

void GDPRWork::Awake() {
    if (!Instance) Instance = this;
}

void GDPRWork::OnDestroy() {
    // Whatever waits on a flow that can no longer settle is dropped with it.
    m_waiting.clear();
}

void GDPRWork::Start() {
    // Requested only when the object has no parent; a child's survival is left to its parent.
    if (!GetTransform().Parent()) DontDestroyOnLoad(GetGameObject());
    // The very first run asks the player's age on the splash before the
    // consent request can say whether the player is under age.
    if (PlayerPrefs::GetInt("VeryFirstTime", 0) != 1) m_splash = FindObjectOfType<Splash>();
    StartRoutine("Begin", Begin());
}

bool GDPRWork::IsUnderAge() {
    return PlayerPrefs::GetInt(kUnderAgeKey, 0) == 1;
}

Routine GDPRWork::Begin() {
    if (m_splash) ProbeRegion();
    while (m_splash && m_splash->AgeGroupView().empty())
        co_await EndOfFrame{};
    // Tested again because the splash may have gone during the wait; the stored age flag then
    // stays as it was.
    if (m_splash) {
        PlayerPrefs::SetInt(kUnderAgeKey, m_splash->AgeGroupView() == "<13" ? 1 : 0);
        PlayerPrefs::Save();
    }
    RequestConsentInfo();
}

void GDPRWork::RequestConsentInfo() {
    UserMessagingPlatform* ump = Ump();
    if (!ump) {
        // No consent platform in this game: nothing is ever required.
        Settle();
        return;
    }
    ConsentRequestParameters request;
    // Reads the preference that Begin has just stored, so the age must be written before this
    // request is built.
    request.tagForUnderAgeOfConsent = IsUnderAge();
    request.debugSettings.debugGeography = DebugGeography::Disabled;
    request.debugSettings.testDeviceHashedIds = {TestDeviceHashedId};
    ump->Update(request, [self = Ref<GDPRWork>(this)](std::optional<FormError> error) {
        ThreadDispatcher::Enqueue([self, error] {
            if (self) self->ConsentInfoUpdated(error);
        });
    });
}

void GDPRWork::ProbeRegion() {
    UserMessagingPlatform* ump = Ump();
    if (!ump) return;
    // Outside the region nothing needs the age answer: what waits for
    // consent starts as soon as the platform says none is required.
    ConsentRequestParameters request;
    request.debugSettings.testDeviceHashedIds = {TestDeviceHashedId};
    ump->Update(request, [self = Ref<GDPRWork>(this)](std::optional<FormError> error) {
        ThreadDispatcher::Enqueue([self, error] {
            const UserMessagingPlatform* platform = Ump();
            // An error or another status is ignored here, as the full request after the age answer
            // decides instead. Settling early does not stop that request.
            if (self && !error && platform &&
                platform->GetConsentStatus() == ConsentStatus::NotRequired)
                self->Settle();
        });
    });
}

void GDPRWork::ConsentInfoUpdated(std::optional<FormError> error) {
    UserMessagingPlatform* ump = Ump();
    if (!error && ump && ump->IsConsentFormAvailable())
        LoadForm();
    else
        Stop();
}

void GDPRWork::LoadForm() {
    UserMessagingPlatform* ump = Ump();
    if (!ump) return Stop();
    ump->LoadConsentForm([self = Ref<GDPRWork>(this)](std::shared_ptr<ConsentForm> form,
                                                      std::optional<FormError> error) {
        ThreadDispatcher::Enqueue([self, form = std::move(form), error] {
            if (self) self->FormLoaded(form, error);
        });
    });
}

void GDPRWork::FormLoaded(std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    UserMessagingPlatform* ump = Ump();
    if (error || !form || !ump) return Stop();
    // Held in a member so the form outlives this callback while it is on screen.
    _consentForm = std::move(form);
    // The loop from FormClosed ends here: the form loaded after an answer is kept but not shown.
    if (ump->GetConsentStatus() != ConsentStatus::Required) return Stop();
    _consentForm->Show([self = Ref<GDPRWork>(this)](std::optional<FormError> closedError) {
        ThreadDispatcher::Enqueue([self, closedError] {
            if (self) self->FormClosed(closedError);
        });
    });
}

void GDPRWork::FormClosed(std::optional<FormError> error) {
    if (error) return Stop();
    ReportAnswer();
    LoadForm();
}

void GDPRWork::ReportAnswer() {
    m_answerReported = true;
    // What the player chose, as the platform stored it: a refusal is
    // reported as a refusal.
    const ConsentAnswer answer = ConsentAnswer::Read();
    ispersonlizd = ConsentAnswer::Character(answer.Granted());
    if (FirebaseHandler::Instance)
        FirebaseHandler::Instance->SendFirebaseConsentDetail(ispersonlizd);
    if (AdjustHandler::Instance)
        AdjustHandler::Instance->AdjustUpdateOption(
            "1", ConsentAnswer::Character(answer.adPersonalization),
            ConsentAnswer::Character(answer.adUserData));
}

void GDPRWork::Stop() {
    const UserMessagingPlatform* ump = Ump();
    const ConsentStatus status = ump ? ump->GetConsentStatus() : ConsentStatus::NotRequired;
    // An answer stored by an earlier run is told again at each start: that
    // run may have ended before its report reached the services.
    if (status == ConsentStatus::Obtained && !m_answerReported) ReportAnswer();
    if (status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired) Settle();
}

void GDPRWork::Settle() {
    if (m_settled) return;
    // Set before the callbacks run, so one that calls WhenConsentSettled has its new work run at
    // once instead of queued in a list already handed out.
    m_settled = true;
    // Moved to a local so the loop walks a list that no callback can change.
    std::vector<std::function<void()>> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& then : waiting)
        if (then) then();
}

void GDPRWork::WhenConsentSettled(std::function<void()> then) {
    if (!then) return;
    GDPRWork* flow = Instance.Get();
    if (!flow || flow->m_settled) {
        then();
        return;
    }
    flow->m_waiting.push_back(std::move(then));
}

bool GDPRWork::ConsentSettled() {
    const GDPRWork* flow = Instance.Get();
    return !flow || flow->m_settled;
}

KA_REGISTER_COMPONENT(GDPRWork)

} // namespace ka
