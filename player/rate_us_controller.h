#pragma once
// The star-rating panel offered after some completed levels: a rating at or
// above the threshold leads to the store's in-app review, a lower one closes
// the panel for good. The panel is the first child of the controller's
// object; the game stands still while it is open.

#include "platform/engine.h"

#include <memory>

namespace ka {

class ReviewManager;
struct PlayReviewInfo;

class RateUsController final : public Component {
    KA_COMPONENT(RateUsController)
public:
    /// The first controller created.
    static inline Ref<RateUsController> Instance;

    /// The lowest star count that leads to the in-app review.
    int32_t MinStarForStore = 4;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<RateUsController>& t);
    void Awake() override;

    void RateUs();
    void RateUsStarNumberWise(int StarNum);
    void RateUsPressed();
    void CloseRateUs();
    void RateUsToStore();
    Routine RequestReviews();

    /// The rating panel is on the screen.
    bool IsOpen() const;
    /// The shared controller's panel is on the screen: no full-screen
    /// advert may go over it.
    static bool PanelOpen() { return Instance && Instance->IsOpen(); }

private:
    GameObject* Panel() const;

    std::shared_ptr<ReviewManager> _reviewManager;
    std::shared_ptr<PlayReviewInfo> _playReviewInfo;
};

} // namespace ka
