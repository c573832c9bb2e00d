#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace online_tests {

// A one-thread HTTP server on 127.0.0.1 at a free port. Every connection gets the same raw reply
// (status line, headers and body), or none at all while the server stays silent.
class LoopbackServer {
public:
    enum class Mode { Answer, Silent };
    explicit LoopbackServer(std::string rawReply, Mode mode = Mode::Answer);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;
    // The requests received so far, each up to its blank line.
    std::vector<std::string> Requests() const;

private:
    void Serve();

    std::string reply_;
    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A reply of status 200 (or the one given) with the body, closing the connection after it.
std::string HttpReply(const std::string& body, const std::string& status = "200 OK");

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace online_tests
