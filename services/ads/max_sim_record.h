#pragma once
// What the game told the simulated MAX: the test devices, verbose logging,
// each consent answer (which a run journals through the listener), the
// loads asked for and the debugger opened. Tests read it; the network
// writes it. Any thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ka {

class MaxSimRecord {
public:
    std::vector<std::string> TestDevices() const;
    bool VerboseLogging() const { return m_verbose; }
    /// Every SetHasUserConsent, in order.
    std::vector<bool> ConsentCalls() const;
    /// Hears each SetHasUserConsent (a run journals it). Set before use.
    void SetConsentListener(std::function<void(bool)> listener) {
        m_consentListener = std::move(listener);
    }
    /// The latest loads asked for, oldest first, as "format unit"
    /// ("interstitial 9e8d..."); bounded, so a long run does not grow.
    std::vector<std::string> Loads() const;
    static constexpr std::size_t kMaxRecorded = 256;
    int DebuggerOpened() const { return m_debugger; }

private:
    friend class MaxSim;
    void TestDevicesSet(std::vector<std::string> ids);
    void Consent(bool consent);
    void Load(std::string what);

    std::atomic<bool> m_verbose{false};
    std::atomic<int> m_debugger{0};
    std::function<void(bool)> m_consentListener;
    mutable std::mutex m_mutex; // guards what follows
    std::vector<std::string> m_testDevices;
    std::vector<bool> m_consentCalls;
    std::vector<std::string> m_loads;
};

} // namespace ka
