#pragma once
// The desktop's connectivity checker: on a worker thread, at an interval,
// it resolves the probe address's name and asks the probe address for its
// known answer (connected), any other answer (walled garden) or none (no
// connection); the reachability comes from the machine's network
// interfaces. Results reach the main thread through the poster given at
// construction.

#include "platform/connectivity.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ka {

struct ConnectivityProberOptions {
    /// An "http://" address whose answer is known; empty for none (every
    /// check then reads as no connection, and looks nothing up).
    std::string probeUrl;
    int expectedStatus = 204;
    /// When not empty, the answer's body must be exactly this.
    std::string expectedBody;
    /// Seconds between the end of one check and the next.
    float intervalSeconds = 30;
    /// Bounds each step of a check: the name lookup, connecting, reading.
    float timeoutSeconds = 2;
    /// How the machine reaches a network; the interfaces when empty.
    std::function<NetworkReachability()> reachability;
};

class ConnectivityProber final : public ConnectivityChecker {
public:
    using Post = std::function<void(std::function<void()>)>;

    ConnectivityProber(ConnectivityProberOptions options, Post post);
    /// Stops the worker without waiting for a check in progress: that one
    /// ends on its own, within its timeouts, and its result is dropped.
    ~ConnectivityProber() override;

    void StartConnectionCheck(bool stopOnSuccess, bool interruptActiveChecks) override;
    void Stop() override;
    ConnectivityStatus Status() const override { return m_main->status; }
    NetworkReachability Reachability() const override { return m_main->reachability; }
    int AddStatusChanged(StatusChanged handler) override;
    void RemoveStatusChanged(int id) override;
    int AddCheckFinished(CheckFinished handler) override;
    void RemoveCheckFinished(int id) override;

    struct Result {
        ConnectivityStatus status = ConnectivityStatus::PendingCheck;
        NetworkReachability reachability = NetworkReachability::NotReachable;
    };
    /// One whole check, synchronously (the worker's body).
    static Result CheckOnce(const ConnectivityProberOptions& options);
    /// Up, running, non-loopback interfaces with an address: local area
    /// network; none: not reachable. A desktop has no carrier network.
    static NetworkReachability InterfaceReachability();

private:
    /// Main-thread side: what the game reads and who listens.
    struct MainSide {
        ConnectivityStatus status = ConnectivityStatus::PendingCheck;
        NetworkReachability reachability = NetworkReachability::NotReachable;
        std::vector<std::pair<int, StatusChanged>> statusChanged;
        std::vector<std::pair<int, CheckFinished>> checkFinished;
        int nextId = 1;
    };
    /// What the worker shares with the prober; it outlives a prober whose
    /// worker is still finishing a check.
    struct Control {
        ConnectivityProberOptions options;
        Post post;
        std::weak_ptr<MainSide> main;
        std::mutex mutex;
        std::condition_variable wake;
        bool running = false;
        bool stopOnSuccess = false;
        bool quit = false;
        uint64_t generation = 0; ///< bumped by an interrupting start and by Stop
    };
    static void Deliver(MainSide& main, Result result);
    static void Run(const std::shared_ptr<Control>& control);

    std::shared_ptr<MainSide> m_main = std::make_shared<MainSide>();
    std::shared_ptr<Control> m_control = std::make_shared<Control>();
};

} // namespace ka
