#pragma once
// What the engine's ad-simulation system drives in each simulated network,
// and the system itself: it waits for the networks' callbacks of the last
// frame at the start of a frame, and at the end of a frame moves their
// screens on and hands the callbacks now due to their worker threads.

#include "platform/engine.h"
#include "services/ad_sim_stage.h"

#include <memory>
#include <vector>

namespace ka {

class AdSimNetwork {
public:
    virtual ~AdSimNetwork() = default;
    /// Blocks until the callbacks handed to the workers have been raised.
    virtual void WaitIdle() = 0;
    /// End of a frame, main thread: applies what the workers left for the
    /// main thread and hands due callbacks to them.
    virtual void Tick() = 0;
    /// The app went to the background (true) or came back (false).
    virtual void AppPaused(bool paused) = 0;
};

/// Drives the simulated networks and their shared stage. Main thread only.
class AdSimSystem final : public EngineSystem {
public:
    AdSimSystem() : m_stage(std::make_shared<AdSimStage>()) {}

    const std::shared_ptr<AdSimStage>& Stage() const { return m_stage; }
    void Add(std::weak_ptr<AdSimNetwork> network) { m_networks.push_back(std::move(network)); }
    /// Tells every network the app was paused or resumed (once per change).
    void AppPaused(bool paused);

    void PollInput() override;
    void EndOfFrame() override;

    /// The current engine's system; nullptr when it has none.
    static AdSimSystem* Find();

private:
    std::shared_ptr<AdSimStage> m_stage;
    std::vector<std::weak_ptr<AdSimNetwork>> m_networks;
    bool m_paused = false;
};

} // namespace ka
