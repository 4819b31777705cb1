#pragma once
// The in-app review on the desktop: not Android, so there is none. The game
// asks IsAndroid first and stops there; a client made anyway fails each
// step at once, as a phone without the store would.

#include "platform/review.h"

namespace ka {

class DesktopReview final : public ReviewService {
public:
    bool IsAndroid() const override { return false; }
    std::shared_ptr<ReviewManager> CreateReviewManager() override;
};

} // namespace ka
