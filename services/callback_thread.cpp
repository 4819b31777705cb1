/*
 * Post files work under its due time and wakes the worker, which sleeps until the earliest entry
 * is due. One mutex guards the queue, the running count and the stop flag. Destruction sets the
 * flag and joins, so it waits for a callback already running.
 */
#include "services/callback_thread.h"

#include "platform/log.h"

#include <algorithm>
#include <exception>

namespace ka {

CallbackThread::CallbackThread() : m_thread([this] { Run(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CallbackThread::Post(float delaySeconds, std::function<void()> fn) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<float>(std::max(delaySeconds, 0.0f)));
    {
        std::lock_guard lock(m_mutex);
        m_due.emplace(due, std::move(fn));
    }
    m_wake.notify_all();
}

bool CallbackThread::Busy() const {
    std::lock_guard lock(m_mutex);
    return !m_due.empty() || m_running > 0;
}

void CallbackThread::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_due.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto next = m_due.begin()->first;
        if (Clock::now() < next) {
            // Post ends this wait too, so a new entry due earlier overtakes the one waited for.
            m_wake.wait_until(lock, next);
            continue;
        }
        std::function<void()> fn = std::move(m_due.begin()->second);
        m_due.erase(m_due.begin());
        // Counted before unlocking, so Busy stays true while fn runs.
        ++m_running;
        // fn may call Post, which takes the same mutex.
        lock.unlock();
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("sdk", std::string("an SDK callback threw: ") + e.what());
        } catch (...) {
            Log::Error("sdk", "an SDK callback threw");
        }
        lock.lock();
        --m_running;
    }
}

} // namespace ka
