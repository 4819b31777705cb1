/*
 * Keeps what the game told the simulated network behind one mutex and hands readers copies, so a
 * test can inspect the lists while other threads go on recording.
 */
#include "services/ads/max_sim_record.h"

#include "runtime/bounded_record.h"

#include <utility>

namespace ka {

std::vector<std::string> MaxSimRecord::TestDevices() const {
    std::lock_guard lock(m_mutex);
    return m_testDevices;
}

void MaxSimRecord::TestDevicesSet(std::vector<std::string> ids) {
    std::lock_guard lock(m_mutex);
    m_testDevices = std::move(ids);
}

std::vector<bool> MaxSimRecord::ConsentCalls() const {
    std::lock_guard lock(m_mutex);
    return m_consentCalls;
}

void MaxSimRecord::Consent(bool consent) {
    {
        std::lock_guard lock(m_mutex);
        m_consentCalls.push_back(consent);
    }
    // Called after the lock is released, so a listener may read this record back without
    // deadlocking on the mutex.
    if (m_consentListener) m_consentListener(consent);
}

std::vector<std::string> MaxSimRecord::Loads() const {
    std::lock_guard lock(m_mutex);
    return m_loads;
}

void MaxSimRecord::Load(std::string what) {
    std::lock_guard lock(m_mutex);
    AppendBounded(m_loads, std::move(what), kMaxRecorded);
}

} // namespace ka
