#pragma once
// An HTTP server on 127.0.0.1 for tests, on a port of its own, answering
// each GET with what the test set; `silent` makes it accept and then say
// nothing until the test releases it (or it closes).

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ka::test {

class LocalHttpServer {
public:
    LocalHttpServer() {
        m_server.set_tcp_nodelay(true);
        m_server.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return !silent || m_closing; });
            res.status = status;
            res.set_content(body, contentType);
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~LocalHttpServer() {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_released.notify_all();
        m_server.stop();
        m_thread.join();
    }
    /// Set before the request arrives (or under Set, while it waits).
    void Set(int newStatus, std::string newBody, bool beSilent = false) {
        std::lock_guard lock(m_mutex);
        status = newStatus;
        body = std::move(newBody);
        silent = beSilent;
        m_released.notify_all();
    }
    std::string Url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Port() const { return m_port; }
    std::atomic<int> requests{0};

private:
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    bool silent = false;
    bool m_closing = false;
    std::mutex m_mutex;
    std::condition_variable m_released;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace ka::test
