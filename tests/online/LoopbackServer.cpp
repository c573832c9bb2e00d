/*
 * Serves one fixed reply over HTTP on a loopback port and keeps the requests it received. The
 * constructor binds and starts a thread that takes clients one at a time; the destructor wakes
 * that thread through a pipe and joins it. The list of requests is shared between this thread and
 * the test, so a mutex guards it. In silent mode clients are accepted and held open without an
 * answer.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace online_tests {

namespace {

// The limit for each wait for more data, not for the whole request. A client that stalls cannot
// hold the thread forever.
constexpr int kRequestWaitMs = 2000;

int BoundSocket(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so tests running side by side do not collide. The
    // number is read back below with getsockname.
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// The request head, read until its blank line (or until the client stops sending).
std::string ReadRequest(int fd)
{
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kRequestWaitMs) <= 0)
            break;
        const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        request.append(buffer, static_cast<size_t>(count));
    }
    return request;
}

}  // namespace

// The socket is listening before the constructor returns, so a client may connect at once, even if
// the thread has not reached accept. The thread starts last because it uses both the listener and
// the pipe.
LoopbackServer::LoopbackServer(std::string rawReply, Mode mode) : reply_(std::move(rawReply)), mode_(mode)
{
    listener_ = BoundSocket(port_);
    listen(listener_, 8);
    if (pipe(wake_) != 0)
        throw std::runtime_error("cannot make a pipe");
    thread_ = std::thread([this] { Serve(); });
}

// The thread must have ended before the descriptors are closed, since it polls them and adds to
// held_ without a lock.
LoopbackServer::~LoopbackServer()
{
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = write(wake_[1], &stop, 1);
    thread_.join();
    for (int fd : held_)
        close(fd);
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

std::string LoopbackServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::Requests() const
{
    // Returns a copy made under the lock, so the caller can look through it while the thread adds
    // more.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::Serve()
{
    for (;;) {
        // Waits without a time limit for a client or for the byte from the destructor. Without the
        // pipe, an idle server would never leave this call.
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN))
            return;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        if (mode_ == Mode::Silent) {
            held_.push_back(client);  // accepted, never answered, closed when the server goes
            continue;
        }
        const std::string request = ReadRequest(client);
        {
            // Stored before the reply is sent, so a test that has received its reply also finds
            // the request in Requests. The lock is released before the slow sending.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        size_t sent = 0;
        while (sent < reply_.size()) {
            // May take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
            // already gone into an error return, where SIGPIPE would end the test program.
            const ssize_t count = send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent += static_cast<size_t>(count);
        }
        shutdown(client, SHUT_WR);
        close(client);
    }
}

// The length is counted from the body, so "abc" gives Content-Length: 3. The connection closes
// after the reply, which fits a server that answers one request per client.
std::string HttpReply(const std::string& body, const std::string& status)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Binds a port to learn a free number and closes it again, so a connection to it is refused.
int ClosedPort()
{
    int port = 0;
    close(BoundSocket(port));
    return port;
}

}  // namespace online_tests
