#pragma once
// A thread that is joined when it is destroyed or replaced: std::jthread
// where the standard library has it (libc++ 13, the web build's, does not).

#include <thread>
#include <utility>

namespace ka {

#if defined(__cpp_lib_jthread)
using JoiningThread = std::jthread;
#else
/// The part of std::jthread the engine uses: start, joinable, join on
/// destruction and on assignment.
class JoiningThread {
public:
    JoiningThread() = default;
    template <class F> explicit JoiningThread(F&& f) : m_thread(std::forward<F>(f)) {}
    JoiningThread(JoiningThread&&) noexcept = default;
    JoiningThread& operator=(JoiningThread&& other) noexcept {
        if (this != &other) {
            Join();
            m_thread = std::move(other.m_thread);
        }
        return *this;
    }
    ~JoiningThread() { Join(); }

    bool joinable() const { return m_thread.joinable(); }
    void join() { m_thread.join(); }

private:
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }
    std::thread m_thread;
};
#endif

} // namespace ka
