#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform {

// A handle of an internet session or of an opened address; 0 is none.
using InternetHandle = std::uintptr_t;

// Fetching a web address, in the four synchronous steps the system's update check takes: open a
// session, open an address in it, read the reply in pieces, close the handles. A failure gives a
// handle of 0 or a read of 0 bytes; nothing throws.
class Internet {
public:
    virtual ~Internet() = default;
    // A session that names itself with agent; the desktop's own proxy settings apply.
    virtual InternetHandle Open(const std::string& agent) = 0;
    // Sends a GET for url and waits for the reply to begin; 0 when no reply came. fromServer asks
    // every cache on the way to fetch it afresh. The body is read whatever the reply's status.
    virtual InternetHandle OpenUrl(InternetHandle session, const std::string& url, bool fromServer) = 0;
    // Up to size bytes of the reply's body; 0 at its end, on a failure or on a handle that is none.
    virtual std::size_t Read(InternetHandle file, char* buffer, std::size_t size) = 0;
    // Closing a session closes the addresses opened in it.
    virtual void CloseHandle(InternetHandle handle) = 0;
};

// How long a fetch may take: from the start of OpenUrl until a connection stands (name lookup
// included), and until the whole reply has come. A fetch that runs out of time ends as a failure.
struct InternetTimeLimits {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{10000};
};

// HTTP and HTTPS over libcurl; redirects to either are followed.
class CurlInternet final : public Internet {
public:
    explicit CurlInternet(InternetTimeLimits limits = {});
    ~CurlInternet() override;
    CurlInternet(const CurlInternet&) = delete;
    CurlInternet& operator=(const CurlInternet&) = delete;

    InternetHandle Open(const std::string& agent) override;
    InternetHandle OpenUrl(InternetHandle session, const std::string& url, bool fromServer) override;
    std::size_t Read(InternetHandle file, char* buffer, std::size_t size) override;
    void CloseHandle(InternetHandle handle) override;

private:
    struct Transfer;
    struct Session {
        std::string agent;
    };

    InternetTimeLimits limits_;
    bool ready_ = false;
    InternetHandle lastHandle_ = 0;
    std::map<InternetHandle, Session> sessions_;
    std::map<InternetHandle, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
