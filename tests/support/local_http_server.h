#pragma once
// An HTTP server on 127.0.0.1 for tests, on a port of its own, answering
// each GET with what the test set; `silent` makes it take a request and
// then say nothing until the test releases it (or it closes). Plain
// sockets, one connection at a time, so that ThreadSanitizer sees all of it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ka::test {

class LocalHttpServer {
public:
    LocalHttpServer() {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_listen, 16);
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_released.notify_all();
        m_thread.join();
        close(m_listen);
    }
    /// Sets the answer to the next requests (and releases a silent one).
    void Set(int status, std::string body, bool silent = false) {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
        m_silent = silent;
        m_location.clear();
        m_released.notify_all();
    }
    /// Answers the next requests with a redirect to `location`.
    void Redirect(int status, std::string location) {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body.clear();
        m_silent = false;
        m_location = std::move(location);
        m_released.notify_all();
    }
    std::string Url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Port() const { return m_port; }
    std::atomic<int> requests{0};

private:
    bool Closing() {
        std::lock_guard lock(m_mutex);
        return m_closing;
    }
    void Serve() {
        while (!Closing()) {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(m_listen, nullptr, nullptr);
            if (c < 0) continue;
            Answer(c);
            close(c);
        }
    }
    void Answer(int c) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        ++requests;
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return !m_silent || m_closing; });
        if (m_closing) return;
        const std::string answer =
            "HTTP/1.1 " + std::to_string(m_status) + " Test\r\n" +
            (m_location.empty() ? "" : "Location: " + m_location + "\r\n") +
            "Content-Type: application/json\r\nContent-Length: " + std::to_string(m_body.size()) +
            "\r\nConnection: close\r\n\r\n" + m_body;
        lock.unlock();
        for (std::size_t sent = 0; sent < answer.size();) {
            const ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int m_status = 200;
    std::string m_body = "{}";
    bool m_silent = false;
    std::string m_location;
    bool m_closing = false;
    std::mutex m_mutex;
    std::condition_variable m_released;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace ka::test
