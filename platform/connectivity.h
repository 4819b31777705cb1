#pragma once
// The connectivity checker: checks, at its own interval, whether the
// device reaches the internet, and tells the game the status and the
// platform's network reachability. Checks run off the main thread; the
// status, its changed event and the after-check event are seen on the main
// thread only.

#include <functional>

namespace ka {

enum class ConnectivityStatus {
    PendingCheck,    ///< no check has finished yet
    NoDnsConnection, ///< the probe's name does not resolve, or nothing answers
    WalledGarden,    ///< something answers, but not what the probe expects
    Connected,
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class ConnectivityChecker {
public:
    virtual ~ConnectivityChecker() = default;

    /// Starts checking. With `stopOnSuccess` the checks end at the first
    /// connected result; otherwise they go on at the checker's interval
    /// until Stop. `interruptActiveChecks` drops a check in progress and
    /// begins a new one at once.
    virtual void StartConnectionCheck(bool stopOnSuccess, bool interruptActiveChecks) = 0;
    virtual void Stop() = 0;

    /// The status of the last finished check (PendingCheck before one).
    virtual ConnectivityStatus Status() const = 0;
    /// The reachability seen by the last finished check.
    virtual NetworkReachability Reachability() const = 0;

    /// Called when a finished check's status differs from the one before.
    /// Returns an id for the removal.
    using StatusChanged = std::function<void(ConnectivityStatus)>;
    virtual int AddStatusChanged(StatusChanged handler) = 0;
    virtual void RemoveStatusChanged(int id) = 0;
    /// Called after every finished check, after the status-changed event.
    using CheckFinished = std::function<void()>;
    virtual int AddCheckFinished(CheckFinished handler) = 0;
    virtual void RemoveCheckFinished(int id) = 0;
};

} // namespace ka
