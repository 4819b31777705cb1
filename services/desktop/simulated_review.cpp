/*
 * Simulates the two review steps and counts how they were used. Clients forward to the shared
 * SimulatedReview, where Request and Launch build a Pending step and either finish it at once or
 * queue it for CompletePending. Finish decides both kinds of step, and links them through the
 * tickets in m_issued.
 */
#include "services/desktop/simulated_review.h"

#include <algorithm>

namespace ka {

class SimulatedReviewClient final : public ReviewManager {
public:
    explicit SimulatedReviewClient(std::shared_ptr<SimulatedReview> service)
        : m_service(std::move(service)) {}
    ReviewOperation<PlayReviewInfo> RequestReviewFlow() override { return m_service->Request(); }
    ReviewOperation<> LaunchReviewFlow(const PlayReviewInfo& info) override {
        return m_service->Launch(info);
    }

private:
    std::shared_ptr<SimulatedReview> m_service;
};

std::shared_ptr<ReviewManager> SimulatedReview::CreateReviewManager() {
    ++m_clients;
    // The client shares ownership of the service, which must therefore itself be held by a
    // shared_ptr, or shared_from_this throws.
    return std::make_shared<SimulatedReviewClient>(shared_from_this());
}

ReviewOperation<PlayReviewInfo> SimulatedReview::Request() {
    ++m_requests;
    Pending step;
    if (manual) {
        // The list gets a copy while the caller gets the original, so manual mode relies on copies
        // of an operation sharing their completion.
        m_pending.push_back(step);
    } else {
        Finish(step);
    }
    return step.request;
}

ReviewOperation<> SimulatedReview::Launch(const PlayReviewInfo& info) {
    ++m_launches;
    Pending step;
    step.isLaunch = true;
    step.ticket = info.ticket;
    if (manual) {
        m_pending.push_back(step);
    } else {
        Finish(step);
    }
    return step.launch;
}

void SimulatedReview::Finish(Pending& step) {
    if (!step.isLaunch) {
        if (requestError != ReviewErrorCode::NoError) {
            step.request.Complete(requestError);
            return;
        }
        const uint64_t ticket = m_nextTicket++;
        m_issued.push_back(ticket);
        step.request.Complete(ReviewErrorCode::NoError, PlayReviewInfo{ticket});
        return;
    }
    // Checked before launchError, so an unknown ticket gives ErrorLaunchingFlow whatever error is
    // set. Tickets stay in the list after use: ticket 1 can be launched again.
    const bool known = std::find(m_issued.begin(), m_issued.end(), step.ticket) != m_issued.end();
    if (!known) {
        step.launch.Complete(ReviewErrorCode::ErrorLaunchingFlow);
        return;
    }
    if (launchError != ReviewErrorCode::NoError) {
        step.launch.Complete(launchError);
        return;
    }
    ++m_flowsShown;
    step.launch.Complete(ReviewErrorCode::NoError);
}

int SimulatedReview::CompletePending() {
    // Finishing a step may resume nothing synchronously (routines resume in
    // their own pass), but take the list first all the same.
    std::vector<Pending> steps = std::move(m_pending);
    m_pending.clear();
    for (Pending& step : steps)
        Finish(step);
    return static_cast<int>(steps.size());
}

} // namespace ka
