#pragma once
// A server on 127.0.0.1 that misbehaves as a broken network or host does:
// headers and then nothing, a body cut off midway, a redirect to itself, an
// endless answer, a good answer trickled a byte at a time. Raw sockets, one connection at a time;
// everything it waits on ends when it is destroyed, so a test is bounded by the client's timeouts
// and never by this server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace ka::test {

enum class Fault { HangAfterHeaders, DropMidBody, RedirectLoop, Endless, Trickle };

class FaultyHttpServer {
public:
    explicit FaultyHttpServer(Fault fault) : m_fault(fault) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_listen, 16);
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FaultyHttpServer() {
        m_closing = true;
        m_thread.join();
        close(m_listen);
    }
    /// Requests read so far (each then misbehaved to).
    std::atomic<int> requests{0};

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/config"; }
    /// An address where nothing listens: a port that was free a moment ago.
    static std::string DownUrl() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config";
    }

private:
    void Serve() {
        while (!m_closing) {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(m_listen, nullptr, nullptr);
            if (c < 0) continue;
            if (ReadRequest(c)) {
                ++requests;
                Misbehave(c);
            }
            close(c);
        }
    }
    bool ReadRequest(int c) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return false;
            const ssize_t n = recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    bool Send(int c, const std::string& text) {
        for (std::size_t sent = 0; sent < text.size();) {
            pollfd p{c, POLLOUT, 0};
            if (m_closing || poll(&p, 1, 20) < 0) return false;
            if (!(p.revents & POLLOUT)) continue;
            const ssize_t n = send(c, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    void Misbehave(int c) {
        const std::string body = R"({"RemoteJsonValues":")" + std::string(2000, ' ') + "\"}";
        switch (m_fault) {
        case Fault::HangAfterHeaders:
            Send(c,
                 "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
            // Until the client gives up and closes, or the test ends.
            while (!m_closing) {
                pollfd p{c, POLLIN, 0};
                if (poll(&p, 1, 20) > 0) {
                    char b[64];
                    if (recv(c, b, sizeof b, 0) <= 0) return;
                }
            }
            return;
        case Fault::DropMidBody:
            Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body.substr(0, body.size() / 2));
            return;
        case Fault::RedirectLoop:
            Send(c, "HTTP/1.1 302 Found\r\nLocation: " + Url() +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        case Fault::Trickle: {
            // A byte every 20 ms: never long enough apart for a read timeout.
            Send(c,
                 "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
            for (char b : body) {
                if (!Send(c, std::string(1, b))) return;
                for (int i = 0; i < 20 && !m_closing; ++i)
                    usleep(1000);
            }
            return;
        }
        case Fault::Endless: {
            constexpr std::size_t kFifty = 50u << 20;
            Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kFifty) + "\r\n\r\n" +
                        R"({"RemoteJsonValues":")");
            const std::string chunk(64 << 10, ' ');
            for (std::size_t sent = 0; sent < kFifty; sent += chunk.size())
                if (!Send(c, chunk)) return;
            return;
        }
        }
    }

    Fault m_fault;
    std::atomic<bool> m_closing{false};
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace ka::test
