/*
 * Takes a pool on the simulation core when built and retires that pool when destroyed.
 */
#include "services/sim_core_seat.h"

#include <utility>

namespace ka {

SimCoreSeat::SimCoreSeat(std::shared_ptr<SimCallbacks> core, bool manual, int workers)
    : m_core(std::move(core)) {
    m_pool = SimCallbacks::Join(m_core, manual, workers);
}

SimCoreSeat::~SimCoreSeat() {
    m_core->Retire(m_pool);
}

} // namespace ka
