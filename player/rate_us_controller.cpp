/*
 * Opens a star panel that freezes the game, and sends a high rating on to the in-app review. The
 * preference RateNow decides whether RateUs shows anything: a low rating sets it at once, a high
 * one only after RequestReviews has run through without error. The time scale is 0 while the panel
 * is open, so both ways out, RateUsPressed and CloseRateUs, set it back to 1.
 */
#include "player/rate_us_controller.h"

#include "platform/browser.h"
#include "platform/prefs.h"
#include "platform/review.h"
#include "platform/services.h"

#include <string>

namespace ka {

void RateUsController::VisitFields(FieldVisitor& v) {
    Field(v, "MinStarForStore", MinStarForStore);
}

void RateUsController::RegisterMethods(MethodTable<RateUsController>& t) {
    t.Add("RateUs", &RateUsController::RateUs)
        .Add<int>("RateUsStarNumberWise", &RateUsController::RateUsStarNumberWise)
        .Add("RateUsPressed", &RateUsController::RateUsPressed)
        .Add("CloseRateUs", &RateUsController::CloseRateUs)
        .Add("RateUsToStore", &RateUsController::RateUsToStore);
}

void RateUsController::Awake() {
    if (!Instance) Instance = this;
}

GameObject* RateUsController::Panel() const {
    const Transform& t = GetTransform();
    return t.ChildCount() > 0 ? &t.GetChild(0)->GetGameObject() : nullptr;
}

bool RateUsController::IsOpen() const {
    const GameObject* panel = Panel();
    // An active panel under an inactive parent counts as closed.
    return panel && panel->ActiveInHierarchy();
}

void RateUsController::RateUs() {
    if (PlayerPrefs::GetInt("RateNow", 0) != 0) return;
    if (GameObject* panel = Panel()) panel->SetActive(true);
    Time::SetTimeScale(0);
}

void RateUsController::RateUsStarNumberWise(int StarNum) {
    // With the default threshold of 4, ratings 4 and 5 go to the review; 3 is stored as final and
    // just closes the panel.
    if (StarNum >= MinStarForStore) {
        RateUsPressed();
        return;
    }
    PlayerPrefs::SetInt("RateNow", 1);
    PlayerPrefs::Save();
    CloseRateUs();
}

void RateUsController::RateUsPressed() {
    Time::SetTimeScale(1);
    StartRoutine("RequestReviews", RequestReviews());
    if (GameObject* panel = Panel()) panel->SetActive(false);
}

// Does not write RateNow itself, so a panel closed without a rating can be offered again.
void RateUsController::CloseRateUs() {
    if (GameObject* panel = Panel()) panel->SetActive(false);
    Time::SetTimeScale(1);
}

void RateUsController::RateUsToStore() {
    Browser::OpenURL("market://details?id=" + std::string(AppLinks::kPackageIdentifier));
}

Routine RateUsController::RequestReviews() {
    ReviewService* service = Service<ReviewService>();
    if (!service || !service->IsAndroid()) co_return;
    _reviewManager = service->CreateReviewManager();
    if (!_reviewManager) co_return;
    ReviewOperation<PlayReviewInfo> requestFlowOperation = _reviewManager->RequestReviewFlow();
    co_await requestFlowOperation;
    // A failed request leaves "RateNow" at 0: the panel comes back at the
    // next qualifying level.
    if (requestFlowOperation.Error() != ReviewErrorCode::NoError) co_return;
    // The result is read only after the error check, and kept in a member until the launched flow
    // has finished.
    _playReviewInfo = std::make_shared<PlayReviewInfo>(requestFlowOperation.GetResult());
    ReviewOperation<> launchFlowOperation = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    co_await launchFlowOperation;
    _playReviewInfo = nullptr;
    if (launchFlowOperation.Error() != ReviewErrorCode::NoError) co_return;
    // The store does not report whether a review was written, so a flow that ends without error
    // counts as rated.
    PlayerPrefs::SetInt("RateNow", 1);
    PlayerPrefs::Save();
}

KA_REGISTER_COMPONENT(RateUsController)

} // namespace ka
