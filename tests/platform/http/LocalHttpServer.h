#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test {

// Owns one socket descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

// Requests to 127.0.0.1 must never be routed to a proxy taken from the environment.
inline void KeepLoopbackDirect() {
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
}

inline UniqueFd BindLoopback(uint16_t& port) {
    KeepLoopbackDirect();
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM, 0));
    if (!fd.valid()) {
        throw std::runtime_error("socket failed");
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// A loopback port nobody listens on: bound, never listened, closed again.
inline std::string RefusedUrl() {
    uint16_t port = 0;
    UniqueFd fd = BindLoopback(port);
    fd.Reset();
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, run on its own thread. It
// answers one connection per scripted response, in order, then stops. With no response left
// for a connection (std::nullopt) it reads the request and holds the connection open without
// answering until the client leaves or the server is destroyed. Every wait is bounded, so a
// broken client can fail a test but never hang it.
class LocalHttpServer {
public:
    static constexpr std::chrono::seconds LIFETIME{20};

    explicit LocalHttpServer(std::vector<std::optional<std::string>> responses)
        : responses_(std::move(responses)), listener_(BindLoopback(port_)) {
        if (::listen(listener_.get(), 8) != 0) {
            throw std::runtime_error("listen failed");
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // A complete response with the given status line, extra header lines and body.
    static std::string Response(const std::string& status, const std::string& headers,
                                const std::string& body) {
        return "HTTP/1.1 " + status + "\r\n" + headers +
               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
               body;
    }

    uint16_t port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The request heads received so far.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
    }

    // Held connections the client closed on its own.
    bool WaitForClientsLeft(int count, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return clientsLeft_ >= count; });
    }

private:
    using Clock = std::chrono::steady_clock;

    // Waits for `events` on `fd` in short slices, giving up at the deadline or on stop.
    bool WaitFor(int fd, short events, Clock::time_point deadline) const {
        while (!stop_ && Clock::now() < deadline) {
            pollfd p{fd, events, 0};
            if (::poll(&p, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }

    void Serve() {
        const Clock::time_point deadline = Clock::now() + LIFETIME;
        for (const std::optional<std::string>& response : responses_) {
            if (!WaitFor(listener_.get(), POLLIN, deadline)) {
                return;
            }
            UniqueFd client(::accept(listener_.get(), nullptr, nullptr));
            if (!client.valid()) {
                return;
            }
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos &&
                   WaitFor(client.get(), POLLIN, deadline)) {
                ssize_t n = ::recv(client.get(), buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                head.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(head);
            }
            arrived_.notify_all();
            if (!response) {
                // Hold: wait until the client hangs up (end of stream) or stop.
                if (WaitFor(client.get(), POLLIN, deadline) &&
                    ::recv(client.get(), buffer, sizeof buffer, 0) == 0) {
                    {
                        std::lock_guard lock(mutex_);
                        ++clientsLeft_;
                    }
                    arrived_.notify_all();
                }
                continue;
            }
            size_t sent = 0;
            while (sent < response->size() && WaitFor(client.get(), POLLOUT, deadline)) {
                ssize_t n = ::send(client.get(), response->data() + sent, response->size() - sent,
                                   MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            ::shutdown(client.get(), SHUT_WR);
            // Let the client read to the end before the socket goes.
            WaitFor(client.get(), POLLIN, deadline);
        }
    }

    std::vector<std::optional<std::string>> responses_;
    uint16_t port_ = 0;
    UniqueFd listener_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::string> requests_;
    int clientsLeft_ = 0;
    std::thread thread_;
};

}  // namespace test
