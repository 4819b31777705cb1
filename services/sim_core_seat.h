#pragma once
// A simulated service's place on the simulation core: the pool its
// callbacks are raised on, joined when the service is made and retired when
// it goes. A service holds it as its last member, so that it is the first to
// go: whatever a callback of the service still uses is alive until no
// callback of the service can run (and a core of the service's own stops its
// workers), and a shared core, which may outlive the service, raises nothing
// of it after.

#include "services/sim_callbacks.h"

#include <cstdint>
#include <memory>

namespace ka {

class SimCoreSeat {
public:
    /// On `core`, the run's shared one, a pool of `workers` threads; with no
    /// core, a core of its own (manual as `manual` says). Main thread.
    SimCoreSeat(std::shared_ptr<SimCallbacks> core, bool manual, int workers);
    /// Waits for what is being raised and drops what the pool still has.
    ~SimCoreSeat();
    SimCoreSeat(const SimCoreSeat&) = delete;
    SimCoreSeat& operator=(const SimCoreSeat&) = delete;

    SimCallbacks& Core() const { return *m_core; }
    /// A new strand of this service's pool. Any thread.
    uint64_t NewStrand() const { return m_core->NewStrand(m_pool); }

private:
    std::shared_ptr<SimCallbacks> m_core;
    int m_pool = 0;
};

} // namespace ka
