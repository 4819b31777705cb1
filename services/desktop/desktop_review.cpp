/*
 * Answers review requests and launches alike with an operation already completed as
 * PlayStoreNotFound, so a caller that waits on either one gets its result without a later step or
 * callback.
 */
#include "services/desktop/desktop_review.h"

namespace ka {
namespace {

class NoStore final : public ReviewManager {
public:
    ReviewOperation<PlayReviewInfo> RequestReviewFlow() override {
        ReviewOperation<PlayReviewInfo> op;
        op.Complete(ReviewErrorCode::PlayStoreNotFound);
        return op;
    }
    ReviewOperation<> LaunchReviewFlow(const PlayReviewInfo&) override {
        ReviewOperation<> op;
        op.Complete(ReviewErrorCode::PlayStoreNotFound);
        return op;
    }
};

} // namespace

std::shared_ptr<ReviewManager> DesktopReview::CreateReviewManager() {
    return std::make_shared<NoStore>();
}

} // namespace ka
