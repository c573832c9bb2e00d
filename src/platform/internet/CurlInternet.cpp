/*
 * Carries out HTTP and HTTPS downloads with libcurl behind plain number handles. Open records a
 * session, OpenUrl starts a Transfer and waits for its first bytes, Read hands out what has come,
 * and CloseHandle ends either kind. There is no background thread: a transfer moves on only while
 * OpenUrl or Read calls Pump, and libcurl calls AppendBody from inside it to fill the body.
 */
#include "platform/internet/Internet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int kPollMs = 100;
constexpr long kMaxRedirects = 5;

// libcurl ends the transfer when the count returned differs from the count given.
size_t AppendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

}  // namespace

// One GET on a multi handle of its own, so that the reply can be taken in pieces as it comes.
struct CurlInternet::Transfer {
    InternetHandle session = 0;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;       // what has come and was not read yet, from `taken` on
    std::size_t taken = 0;
    bool done = false;
    CURLcode result = CURLE_OK;

    ~Transfer()
    {
        // The easy handle leaves the multi handle before either is freed, and the header list goes
        // last because the easy handle refers to it. The tests matter when OpenUrl gives up on a
        // half-built Transfer.
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    bool HasBody() const { return taken < body.size(); }

    // Lets the transfer go on until something has come or it ended; libcurl's limits end it in time.
    void Pump()
    {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            // Ends the loops in OpenUrl and Read, which could otherwise call Pump for ever.
            done = true;
            result = CURLE_FAILED_INIT;
            return;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                done = true;
                result = message->data.result;
            }
        }
        // Waits at most 100 ms, and only when the caller has nothing to take yet.
        if (!done && !HasBody())
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }

    bool ReplyBegan() const
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status != 0;
    }
};

CurlInternet::CurlInternet(InternetTimeLimits limits)
    : limits_(limits), ready_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK)
{
}

CurlInternet::~CurlInternet()
{
    // Transfers call libcurl as they are destroyed, so they must go before the global cleanup.
    transfers_.clear();
    if (ready_)
        curl_global_cleanup();
}

InternetHandle CurlInternet::Open(const std::string& agent)
{
    if (!ready_)
        return 0;
    // Sessions and transfers draw on one counter, so a number never names both and CloseHandle can
    // tell them apart.
    sessions_[++lastHandle_] = Session{agent};
    return lastHandle_;
}

InternetHandle CurlInternet::OpenUrl(InternetHandle session, const std::string& url, bool fromServer)
{
    const auto found = sessions_.find(session);
    if (found == sessions_.end())
        return 0;
    auto transfer = std::make_unique<Transfer>();
    transfer->session = session;
    transfer->multi = curl_multi_init();
    transfer->easy = curl_easy_init();
    if (!transfer->multi || !transfer->easy)
        return 0;
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, found->second.agent.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total.count()));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    // The address stays good after the move into transfers_, which moves the pointer and not the
    // Transfer.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    if (fromServer) {
        transfer->headers = curl_slist_append(transfer->headers, "Cache-Control: no-cache");
        transfer->headers = curl_slist_append(transfer->headers, "Pragma: no-cache");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    if (curl_multi_add_handle(transfer->multi, easy) != CURLM_OK)
        return 0;

    while (!transfer->done && !transfer->HasBody())
        transfer->Pump();
    // Any HTTP status counts as opened, so a 404 page is read like other replies; 0 is for
    // failures before a reply, such as a refused connection.
    if (transfer->done && transfer->result != CURLE_OK && !transfer->ReplyBegan())
        return 0;
    transfers_[++lastHandle_] = std::move(transfer);
    return lastHandle_;
}

std::size_t CurlInternet::Read(InternetHandle file, char* buffer, std::size_t size)
{
    const auto found = transfers_.find(file);
    if (found == transfers_.end() || size == 0)
        return 0;
    Transfer& transfer = *found->second;
    while (!transfer.done && !transfer.HasBody())
        transfer.Pump();
    // With 5000 bytes waiting and a size of 2048, three reads give 2048, 2048 and 904. Bytes that
    // came before a failure are still handed out; after them comes 0.
    const std::size_t count = std::min(size, transfer.body.size() - transfer.taken);
    std::memcpy(buffer, transfer.body.data() + transfer.taken, count);
    transfer.taken += count;
    // Once all is read the body starts afresh, so it does not keep growing over a long download.
    if (transfer.taken == transfer.body.size()) {
        transfer.body.clear();
        transfer.taken = 0;
    }
    return count;
}

void CurlInternet::CloseHandle(InternetHandle handle)
{
    // An erase count of 0 means the handle is no session; it is then tried as a transfer, and an
    // unknown one changes nothing. Closing a session also closes the transfers opened under it.
    if (sessions_.erase(handle) == 0) {
        transfers_.erase(handle);
        return;
    }
    for (auto it = transfers_.begin(); it != transfers_.end();)
        it = it->second->session == handle ? transfers_.erase(it) : std::next(it);
}

}  // namespace platform
