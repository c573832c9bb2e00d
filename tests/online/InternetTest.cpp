/*
 * Runs the curl-based internet client against a small server on the loopback address, so no
 * outside network is needed. The tests follow the client's order of calls: open a session, open an
 * address in it, read until 0 comes back, close the handles. They look both at what the client
 * returns and at the request that reached the server. Failures are expected as a zero handle or a
 * zero count.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "LoopbackServer.h"
#include "platform/internet/Internet.h"

namespace {

using online_tests::HttpReply;
using online_tests::LoopbackServer;
using platform::CurlInternet;
using Clock = std::chrono::steady_clock;

// The whole body, read in pieces of `piece` bytes, with the size of every read.
std::string ReadAll(CurlInternet& internet, platform::InternetHandle file, std::vector<size_t>& counts,
                    size_t piece = 2048)
{
    // A count of 0 ends the loop and is stored too, so counts has one entry more than there were
    // pieces.
    std::string body;
    std::vector<char> buffer(piece);
    for (;;) {
        const size_t count = internet.Read(file, buffer.data(), buffer.size());
        counts.push_back(count);
        if (count == 0)
            return body;
        body.append(buffer.data(), count);
    }
}

TEST(CurlInternet, FetchesTheBodyInPiecesWithTheAgentAndNoCache)
{
    // At least 5000 bytes, which cannot fit into two reads of 2048. The numbered lines make a lost
    // or swapped piece show up in the comparison.
    std::string body;
    for (int i = 0; body.size() < 5000; ++i)
        body += "line " + std::to_string(i) + "\r\n";
    LoopbackServer server(HttpReply(body));
    CurlInternet internet;
    const auto session = internet.Open("SonveldUpdate");
    ASSERT_NE(session, 0u);
    const auto file = internet.OpenUrl(session, server.Url("/sonveld.version"), true);
    ASSERT_NE(file, 0u);

    std::vector<size_t> counts;
    EXPECT_EQ(ReadAll(internet, file, counts), body);
    EXPECT_GE(counts.size(), 4u);  // at least three pieces of 2048 at most, then 0
    for (size_t count : counts)
        EXPECT_LE(count, 2048u);
    char spare[16];
    EXPECT_EQ(internet.Read(file, spare, sizeof spare), 0u) << "the end stays the end";

    const auto requests = server.Requests();
    // All the reads together must come from a single request.
    ASSERT_EQ(requests.size(), 1u);
    // A search from the back limited to position 0 matches only at the start, so this checks how
    // the request begins.
    EXPECT_EQ(requests[0].rfind("GET /sonveld.version HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("User-Agent: SonveldUpdate\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("Cache-Control: no-cache\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("Pragma: no-cache\r\n"), std::string::npos);

    internet.CloseHandle(session);  // closes the address with it
    // The file handle was not closed on its own. After its session is closed, reading from it must
    // give 0.
    EXPECT_EQ(internet.Read(file, spare, sizeof spare), 0u);
}

TEST(CurlInternet, AnErrorPageIsReadLikeAnyReply)
{
    LoopbackServer server(HttpReply("<html>missing</html>", "404 Not Found"));
    CurlInternet internet;
    const auto session = internet.Open("SonveldUpdate");
    const auto file = internet.OpenUrl(session, server.Url("/sonveld.version"), true);
    // A 404 still gives a handle, and its page is read as the body. The caller gets no sign of the
    // status here.
    ASSERT_NE(file, 0u);
    std::vector<size_t> counts;
    EXPECT_EQ(ReadAll(internet, file, counts), "<html>missing</html>");
    internet.CloseHandle(file);
    internet.CloseHandle(session);
}

TEST(CurlInternet, ASilentServerOrNoServerGivesNoHandleInTime)
{
    // Short limits keep the test quick. The silent server has to use up the 700 ms, checked from
    // 650 ms to allow for timer slack, with a generous upper bound for a busy machine.
    const platform::InternetTimeLimits limits{std::chrono::milliseconds(400), std::chrono::milliseconds(700)};
    CurlInternet internet(limits);
    const auto session = internet.Open("SonveldUpdate");
    {
        // This server takes the connection but never answers, so only the time limit can end the
        // call.
        LoopbackServer silent("", LoopbackServer::Mode::Silent);
        const auto start = Clock::now();
        EXPECT_EQ(internet.OpenUrl(session, silent.Url("/sonveld.version"), true), 0u);
        const auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(650));
        EXPECT_LT(took, std::chrono::milliseconds(3000));
    }
    const auto start = Clock::now();
    EXPECT_EQ(internet.OpenUrl(session, "http://127.0.0.1:" + std::to_string(online_tests::ClosedPort()) + "/", true), 0u);
    // A closed port refuses at once, so the call must return without waiting for the time limit.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(650));
    internet.CloseHandle(session);
}

TEST(CurlInternet, HandlesThatAreNoneFailQuietly)
{
    CurlInternet internet;
    char buffer[8];
    EXPECT_EQ(internet.OpenUrl(0, "http://127.0.0.1:1/", true), 0u);
    EXPECT_EQ(internet.Read(0, buffer, sizeof buffer), 0u);
    // A number that was never given out as a handle. Reading and closing it must do as little as
    // with 0.
    EXPECT_EQ(internet.Read(12345, buffer, sizeof buffer), 0u);
    internet.CloseHandle(0);
    internet.CloseHandle(12345);
    const auto session = internet.Open("SonveldUpdate");
    // The session is valid here, so the refusal is due to the address itself.
    EXPECT_EQ(internet.OpenUrl(session, "file:///etc/hostname", true), 0u) << "only HTTP and HTTPS";
    EXPECT_EQ(internet.OpenUrl(session, "not an address", true), 0u);
}

}  // namespace
