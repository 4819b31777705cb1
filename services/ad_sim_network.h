#pragma once
// What the engine's simulation system drives in each simulated network, and
// the system itself. It holds the run's one simulation core, which every
// simulated outside service raises its callbacks by: at the start of a
// frame it waits for the callbacks handed out at the end of the last, and
// at the end of a frame it moves the networks' screens on and hands the
// callbacks now due to the workers.

#include "platform/engine.h"
#include "services/ads/ad_sim_stage.h"
#include "services/sim_callbacks.h"

#include <memory>
#include <vector>

namespace ka {

class AdSimNetwork {
public:
    virtual ~AdSimNetwork() = default;
    /// The app went to the background (true) or came back (false).
    virtual void AppPaused(bool paused) = 0;
    /// The core its callbacks are raised by (the run's shared one, or its
    /// own); the system waits for it and ticks it with the others.
    virtual SimCallbacks& Callbacks() = 0;
};

/// Drives the simulated networks and their shared stage. Main thread only.
class AdSimSystem final : public EngineSystem {
public:
    /// `manual`: the shared core waits for tests to release its callbacks.
    explicit AdSimSystem(bool manual = false)
        : m_stage(std::make_shared<AdSimStage>()),
          m_core(std::make_shared<SimCallbacks>(manual, 1)) {}

    const std::shared_ptr<AdSimStage>& Stage() const { return m_stage; }
    /// The run's simulation core, for every simulated service to share.
    const std::shared_ptr<SimCallbacks>& Core() const { return m_core; }
    void Add(std::weak_ptr<AdSimNetwork> network) { m_networks.push_back(std::move(network)); }
    /// Tells every network the app was paused or resumed (once per change).
    void AppPaused(bool paused);

    void PollInput() override;
    void EndOfFrame() override;

    /// The current engine's system; nullptr when it has none.
    static AdSimSystem* Find();
    /// The current engine's system, added when it has none.
    static AdSimSystem& Ensure();

private:
    /// Calls `fn` once for each core: the shared one, then any network's own.
    template <class Fn> void ForEachCore(Fn fn);

    std::shared_ptr<AdSimStage> m_stage;
    std::shared_ptr<SimCallbacks> m_core;
    std::vector<std::weak_ptr<AdSimNetwork>> m_networks;
    bool m_paused = false;
};

} // namespace ka
