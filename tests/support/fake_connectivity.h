/*
 * Separates asking for a check from its result: a start is merely noted, and the handlers run
 * inside Finish(), on the caller's stack. Finish() stores the new state first, then tells the
 * status handlers if the status differs, then the check-finished handlers. Handlers are held with
 * the id that removes them.
 */
#pragma once
// A connectivity checker whose status and reachability the test sets; it
// raises its events when the test finishes a check. Main thread only.

#include "platform/connectivity.h"

#include <utility>
#include <vector>

namespace ka::test {

class FakeConnectivity final : public ConnectivityChecker {
public:
    int starts = 0;
    bool lastStopOnSuccess = true, lastInterrupt = false;

    void StartConnectionCheck(bool stopOnSuccess, bool interruptActiveChecks) override {
        ++starts;
        lastStopOnSuccess = stopOnSuccess;
        lastInterrupt = interruptActiveChecks;
    }
    void Stop() override {}
    ConnectivityStatus Status() const override { return m_status; }
    NetworkReachability Reachability() const override { return m_reach; }
    int AddStatusChanged(StatusChanged h) override {
        // Both lists draw ids from one counter starting at 1, so an id is never shared between
        // them and 0 is never handed out.
        m_changed.emplace_back(m_next, std::move(h));
        return m_next++;
    }
    void RemoveStatusChanged(int id) override {
        std::erase_if(m_changed, [id](const auto& h) { return h.first == id; });
    }
    int AddCheckFinished(CheckFinished h) override {
        m_finished.emplace_back(m_next, std::move(h));
        return m_next++;
    }
    void RemoveCheckFinished(int id) override {
        std::erase_if(m_finished, [id](const auto& h) { return h.first == id; });
    }
    int StatusListeners() const { return static_cast<int>(m_changed.size()); }

    /// A check finished with this result.
    void Finish(ConnectivityStatus status, NetworkReachability reach) {
        // Compared before m_status is overwritten. A change of reachability alone raises no status
        // event, nor does a first result of PendingCheck.
        const bool changed = status != m_status;
        m_status = status;
        m_reach = reach;
        if (changed)
            for (auto [id, h] : std::vector(m_changed))
                h(status);
        // Walks a copy, so a handler may add or remove handlers while it runs; one removed during
        // the round is still called in it.
        for (auto [id, h] : std::vector(m_finished))
            h();
    }

private:
    ConnectivityStatus m_status = ConnectivityStatus::PendingCheck;
    NetworkReachability m_reach = NetworkReachability::NotReachable;
    std::vector<std::pair<int, StatusChanged>> m_changed;
    std::vector<std::pair<int, CheckFinished>> m_finished;
    int m_next = 1;
};

} // namespace ka::test
