#pragma once
// A stand-in for the store's in-app review on a phone, for tests: it says
// it runs on Android, and each step succeeds or fails as set, either at
// once or when the test completes it (manual mode). A launch succeeds only
// with a ticket this service handed out. Main thread only.

#include "platform/review.h"

#include <vector>

namespace ka {

class SimulatedReview final : public ReviewService,
                              public std::enable_shared_from_this<SimulatedReview> {
public:
    /// How the next request and launch steps end.
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    /// Steps wait for CompletePending instead of completing when asked for.
    bool manual = false;

    bool IsAndroid() const override { return true; }
    std::shared_ptr<ReviewManager> CreateReviewManager() override;

    /// Ends every waiting step with the errors set now; returns how many.
    int CompletePending();

    int Clients() const { return m_clients; }
    int Requests() const { return m_requests; }
    int Launches() const { return m_launches; }
    /// Launches that ran the flow: completed without error.
    int FlowsShown() const { return m_flowsShown; }

private:
    friend class SimulatedReviewClient;
    ReviewOperation<PlayReviewInfo> Request();
    ReviewOperation<> Launch(const PlayReviewInfo& info);

    struct Pending {
        ReviewOperation<PlayReviewInfo> request; // used when !isLaunch
        ReviewOperation<> launch;
        uint64_t ticket = 0;
        bool isLaunch = false;
    };
    void Finish(Pending& step);

    std::vector<Pending> m_pending;
    std::vector<uint64_t> m_issued;
    uint64_t m_nextTicket = 1;
    int m_clients = 0, m_requests = 0, m_launches = 0, m_flowsShown = 0;
};

} // namespace ka
