#pragma once
// The connection of a run nobody plays (the bot's, `config simulate`): a
// stand-in for the connectivity prober that asks no host. Each check ends on
// a worker of the run's simulation core a latency of engine time after it
// starts, as a probe's answer comes off the main thread; the result reaches
// the main thread through the poster given at construction. Online unless
// its settings take the connection away.

#include "platform/connectivity.h"
#include "services/sim_core_seat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ka {

class SimCallbacks;

struct SimulatedConnectionSettings {
    /// Whether the device reaches the internet.
    bool online = true;
    /// Unscaled engine seconds from a check's start to its answer.
    float latencySeconds = 0.1f;
    /// Unscaled engine seconds between the end of one check and the next.
    float intervalSeconds = 30;

    /// Sets one setting from text ("online", "latency", "interval"); false
    /// with `error` set when the key or value is not understood.
    bool Apply(std::string_view key, std::string_view value, std::string* error = nullptr);
};

class SimulatedConnection final : public ConnectivityChecker,
                                  public std::enable_shared_from_this<SimulatedConnection> {
public:
    using Post = std::function<void(std::function<void()>)>;

    SimulatedConnection(SimulatedConnectionSettings settings, std::shared_ptr<SimCallbacks> core,
                        Post post);
    ~SimulatedConnection() override;

    void StartConnectionCheck(bool stopOnSuccess, bool interruptActiveChecks) override;
    void Stop() override;
    ConnectivityStatus Status() const override { return m_status; }
    NetworkReachability Reachability() const override { return m_reachability; }
    int AddStatusChanged(StatusChanged handler) override;
    void RemoveStatusChanged(int id) override;
    int AddCheckFinished(CheckFinished handler) override;
    void RemoveCheckFinished(int id) override;

private:
    /// Starts the check of `generation` `delay` seconds from now. Any thread.
    void Schedule(uint64_t generation, float delay);
    /// Main thread: the answer of a check.
    void Deliver(uint64_t generation, bool online);

    const SimulatedConnectionSettings m_settings;
    Post m_post;
    uint64_t m_strand = 0;
    // Main thread only.
    uint64_t m_generation = 0;
    bool m_running = false;
    bool m_stopOnSuccess = false;
    ConnectivityStatus m_status = ConnectivityStatus::PendingCheck;
    NetworkReachability m_reachability = NetworkReachability::NotReachable;
    std::vector<std::pair<int, StatusChanged>> m_statusChanged;
    std::vector<std::pair<int, CheckFinished>> m_checkFinished;
    int m_nextId = 1;
    SimCoreSeat m_seat; // last: see SimCoreSeat
};

} // namespace ka
