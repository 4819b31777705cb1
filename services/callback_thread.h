#pragma once
// One worker thread that runs posted callbacks after a delay in real time,
// in due order, as an SDK's own thread raises its events. Callbacks still
// waiting when it is destroyed are dropped. Post from any thread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace ka {

class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Runs `fn` on the worker `delaySeconds` of real time from now.
    void Post(float delaySeconds, std::function<void()> fn);
    /// Whether any callback is waiting or running.
    bool Busy() const;

private:
    void Run();

    using Clock = std::chrono::steady_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // By due time, then by the order they were posted.
    std::multimap<Clock::time_point, std::function<void()>> m_due;
    int m_running = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace ka
