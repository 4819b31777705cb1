#pragma once
// The store's in-app review as the game uses it. A review client asks the
// store for a ticket, then launches the review flow with that ticket; each
// step completes later, on the main thread. The store never tells whether
// the player actually rated: a launch that completes without error only
// means the flow ran.
//
//     ReviewOperation<PlayReviewInfo> request = manager->RequestReviewFlow();
//     co_await request;                       // inside a routine
//     if (request.Error() != ReviewErrorCode::NoError) co_return;
//
// Main thread only.

#include "platform/routine.h"

#include <cstdint>
#include <memory>
#include <variant>

namespace ka {

enum class ReviewErrorCode {
    NoError,
    PlayStoreNotFound,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
};

/// The ticket the request step hands out; the launch step takes it.
struct PlayReviewInfo {
    uint64_t ticket = 0;
};

/// A review step that completes later. Copies share the step; it converts
/// to an AsyncOperation, so a routine can wait for it.
template <class T = std::monostate> class ReviewOperation {
public:
    ReviewOperation() : m_state(std::make_shared<State>()) {}

    bool IsDone() const { return m_state->operation.IsDone(); }
    /// NoError until the step is done.
    ReviewErrorCode Error() const { return m_state->error; }
    /// What the step produced; only meaningful once done without error.
    const T& GetResult() const { return m_state->result; }
    operator AsyncOperation() const { return m_state->operation; }

    /// For the service: ends the step with `error` (and, without error, its
    /// result). Later calls change nothing.
    void Complete(ReviewErrorCode error, T result = {}) {
        if (IsDone()) return;
        m_state->error = error;
        m_state->result = std::move(result);
        m_state->operation.Complete();
    }

private:
    struct State {
        AsyncOperation operation;
        ReviewErrorCode error = ReviewErrorCode::NoError;
        T result{};
    };
    std::shared_ptr<State> m_state;
};

/// One review client; the game makes a new one for every request.
class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual ReviewOperation<PlayReviewInfo> RequestReviewFlow() = 0;
    virtual ReviewOperation<> LaunchReviewFlow(const PlayReviewInfo& info) = 0;
};

/// The platform's review service; the engine's ReviewService service
/// (platform/services.h). With none set the game behaves as off Android.
class ReviewService {
public:
    virtual ~ReviewService() = default;
    /// Whether the app runs on Android, the only place the review exists.
    virtual bool IsAndroid() const = 0;
    /// A new review client.
    virtual std::shared_ptr<ReviewManager> CreateReviewManager() = 0;
};

} // namespace ka
