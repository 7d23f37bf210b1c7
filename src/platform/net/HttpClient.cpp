/*
 * Runs HTTP transfers on one worker thread with a curl multi handle and reports back through a
 * main queue. A request registers its callbacks in the shared Delivery table, then travels through
 * a locked inbox to the worker, which owns it until it is finished or cancelled. Progress and
 * results are posted as queue jobs that look up the id again, so removing the table entry is
 * enough to silence a request. Two mutexes split the shared state: one guards the table, the other
 * the inbox, the cancel list and the stop flag.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace platform {
namespace {

// Progress reports are thinned out so a fast transfer cannot flood a frame.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
// Just an upper bound on the worker's sleep: new requests, cancels and shutdown wake it earlier
// through curl_multi_wakeup.
constexpr long kPollTimeoutMs = 1000;

std::once_flag g_curlInit;

} // namespace

// Main-thread side: the callbacks of live requests. A queued report finds
// its request here or is dropped.
struct HttpClient::Delivery {
    struct Entry {
        Callbacks callbacks;
        std::weak_ptr<const void> owner;
        // Needed because an empty weak_ptr also counts as expired; without the flag, requests
        // started without an owner would never be reported.
        bool hasOwner = false;
    };
    std::mutex mutex;
    // Queued jobs hold a shared_ptr to this struct and can run after the client is gone. They then
    // find false here and do nothing.
    bool alive = true;
    std::unordered_map<RequestId, Entry> entries;

    bool ownerGone(const Entry& e) const { return e.hasOwner && e.owner.expired(); }
};

// Worker side: one transfer and its curl state.
struct HttpClient::Transfer {
    HttpClient* client = nullptr;
    RequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    std::string body;           // reply body in memory
    std::size_t received = 0;
    std::size_t uploadOffset = 0;
    bool tooLarge = false;

    FILE* file = nullptr;
    // Non-empty while a temporary file is to be removed by destroy(); cleared once the file has
    // been moved into place.
    std::string tempPath;
    bool fileError = false;

    HttpProgress progress;
    HttpProgress lastPosted;
    std::chrono::steady_clock::time_point lastPostTime{};
};

HttpClient& HttpClient::shared()
{
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(MainQueue& queue)
    : m_queue(queue), m_delivery(std::make_shared<Delivery>())
{
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    // Started last, since run() uses the multi handle straight away.
    m_worker = std::thread([this] { run(); });
}

HttpClient::~HttpClient()
{
    {
        // Deliveries are switched off before the worker stops, so results posted during shutdown
        // are dropped when their jobs run.
        std::lock_guard lock(m_delivery->mutex);
        m_delivery->alive = false;
        m_delivery->entries.clear();
    }
    {
        std::lock_guard lock(m_inboxMutex);
        m_stop = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    // The multi handle may be cleaned up only after the worker, which uses it without a lock, has
    // ended.
    m_worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

HttpClient::RequestId HttpClient::start(HttpRequest request, Callbacks callbacks)
{
    return startImpl(std::move(request), std::move(callbacks), {}, false);
}

HttpClient::RequestId HttpClient::start(HttpRequest request, Callbacks callbacks,
                                        std::weak_ptr<const void> owner)
{
    return startImpl(std::move(request), std::move(callbacks), std::move(owner), true);
}

HttpClient::RequestId HttpClient::startImpl(HttpRequest request, Callbacks callbacks,
                                            std::weak_ptr<const void> owner, bool hasOwner)
{
    const RequestId id = m_nextId++;
    {
        std::lock_guard lock(m_delivery->mutex);
        // Registered before the worker can see the request, so even an immediate failure finds its
        // callbacks.
        m_delivery->entries[id] = {std::move(callbacks), std::move(owner), hasOwner};
    }
    if (!HttpRequest::hasAllowedScheme(request.url)) {
        HttpResponse response;
        response.error = HttpResponse::Error::BadScheme;
        response.message = "only http and https addresses are fetched";
        // A refused address is reported through the queue like other results; the worker never
        // sees it.
        postFinished(id, std::move(response));
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->id = id;
    transfer->request = std::move(request);
    {
        std::lock_guard lock(m_inboxMutex);
        m_inbox.push_back(std::move(transfer));
    }
    // curl_multi_wakeup may be called from another thread while the worker polls. Other work on
    // the multi handle is left to the worker.
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    return id;
}

void HttpClient::cancel(RequestId id)
{
    {
        std::lock_guard lock(m_delivery->mutex);
        // Once the entry is gone, jobs already queued for this id are dropped, so no callback
        // starts from them later. An id that is unknown or already delivered needs no work from
        // the worker.
        if (m_delivery->entries.erase(id) == 0) return;
    }
    {
        std::lock_guard lock(m_inboxMutex);
        m_cancels.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpClient::cancelAll()
{
    // The ids are copied first because cancel() takes the same mutex, which is not recursive, and
    // erases from the map.
    std::vector<RequestId> ids;
    {
        std::lock_guard lock(m_delivery->mutex);
        for (const auto& [id, entry] : m_delivery->entries) ids.push_back(id);
    }
    for (RequestId id : ids) cancel(id);
}

// Counts requests whose result has not been delivered yet, including those the worker has finished
// but whose job still waits in the queue.
std::size_t HttpClient::pendingCount() const
{
    std::lock_guard lock(m_delivery->mutex);
    return m_delivery->entries.size();
}

void HttpClient::postFinished(RequestId id, HttpResponse response)
{
    m_queue.post([delivery = m_delivery, id, response = std::move(response)] {
        Delivery::Entry entry;
        {
            std::lock_guard lock(delivery->mutex);
            if (!delivery->alive) return;
            auto it = delivery->entries.find(id);
            if (it == delivery->entries.end()) return;
            // Taking the entry out makes the result the last report: a later job for this id finds
            // nothing.
            entry = std::move(it->second);
            delivery->entries.erase(it);
        }
        // From here on the lock is released, so a callback can start or cancel requests without a
        // deadlock.
        if (delivery->ownerGone(entry)) return;
        if (entry.callbacks.onFinished) entry.callbacks.onFinished(response);
    });
}

// Runs on the worker. Skipped values are not lost: lastPosted changes only when a report goes out,
// so the next one carries the newest counts. After a report at 0 ms, a change at 20 ms is held
// back and one at 50 ms passes. The final call ignores the interval but still posts nothing if
// nothing changed.
void HttpClient::postProgress(Transfer& t, bool final)
{
    const auto now = std::chrono::steady_clock::now();
    const HttpProgress& p = t.progress;
    const HttpProgress& last = t.lastPosted;
    const bool changed = p.uploaded != last.uploaded || p.uploadTotal != last.uploadTotal ||
                         p.downloaded != last.downloaded || p.downloadTotal != last.downloadTotal;
    if (!changed) return;
    if (!final && now - t.lastPostTime < kProgressInterval) return;
    t.lastPosted = p;
    t.lastPostTime = now;
    m_queue.post([delivery = m_delivery, id = t.id, progress = p] {
        std::function<void(const HttpProgress&)> report;
        {
            std::lock_guard lock(delivery->mutex);
            if (!delivery->alive) return;
            auto it = delivery->entries.find(id);
            if (it == delivery->entries.end()) return;
            if (delivery->ownerGone(it->second)) return;
            // Copied and not moved, as further reports need it; the copy is called after the lock
            // is released.
            report = it->second.callbacks.onProgress;
        }
        if (report) report(progress);
    });
}

void HttpClient::run()
{
    CURLM* multi = static_cast<CURLM*>(m_multi);
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        std::vector<RequestId> cancels;
        {
            std::lock_guard lock(m_inboxMutex);
            if (m_stop) break;
            fresh.swap(m_inbox);
            cancels.swap(m_cancels);
        }
        // New requests begin before cancels are handled, so one that was started and cancelled
        // within the same round is found in m_running and removed.
        for (auto& transfer : fresh) begin(std::move(transfer));
        for (RequestId id : cancels) {
            auto it = m_running.find(id);
            // The transfer may have finished already, or never have begun because its file could
            // not be created.
            if (it == m_running.end()) continue;
            destroy(*it->second);
            m_running.erase(it);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Copied out now, because the message belongs to curl and is invalid once the handle
            // is removed in destroy().
            const int code = msg->data.result;
            finish(*t, code);
            // Also copied, since erasing the map entry frees the transfer that holds it.
            RequestId id = t->id;
            destroy(*t);
            m_running.erase(id);
        }
        // A wakeup sent before this call is remembered by curl and ends the wait at once, so work
        // added since the swap above is not delayed.
        curl_multi_poll(multi, nullptr, 0, kPollTimeoutMs, nullptr);
    }
    // Erasing a transfer does not release its curl handle or files, so destroy() has to come
    // first.
    for (auto& [id, transfer] : m_running) destroy(*transfer);
    m_running.clear();
    std::lock_guard lock(m_inboxMutex);
    m_inbox.clear();
}

void HttpClient::begin(std::unique_ptr<Transfer> owned)
{
    Transfer& t = *owned;
    const HttpRequest& r = t.request;

    if (!r.downloadPath.empty()) {
        t.tempPath = r.downloadPath + ".part-XXXXXX";
        // The temporary file lies beside the target, so the later rename stays within one
        // directory. mkstemp writes the unique name into the string.
        int fd = mkstemp(t.tempPath.data());
        if (fd >= 0) t.file = fdopen(fd, "wb");
        if (!t.file) {
            if (fd >= 0) ::close(fd);
            HttpResponse response;
            response.error = HttpResponse::Error::File;
            response.message = "cannot write beside " + r.downloadPath + ": " + std::strerror(errno);
            t.tempPath.clear();
            postFinished(t.id, std::move(response));
            return;
        }
    }

    CURL* easy = curl_easy_init();
    t.easy = easy;
    // Lets run() get from a finished curl handle back to its transfer. The address stays valid
    // when the owning pointer moves into m_running.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for timeouts, which would be unsuitable in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(r.timeout.count()));
    // Lets curl refuse a reply whose announced length is too large; onWrite() counts the bytes
    // actually received as well.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    // curl calls the progress function only when this option is off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpClient::onXferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);

    for (const auto& [name, value] : r.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    switch (r.method) {
    case HttpRequest::Method::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case HttpRequest::Method::Put:
        // Signed uploads must go out as signed: no 100-continue round trip.
        t.headers = curl_slist_append(t.headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &HttpClient::onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, &t);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &HttpClient::onSeek);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, &t);
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(r.body.size()));
        break;
    case HttpRequest::Method::Post:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy this data, so the body has to stay unchanged in the transfer until
        // the handle is cleaned up.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        break;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

    curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
    m_running[t.id] = std::move(owned);
}

void HttpClient::finish(Transfer& t, int curlCode)
{
    // Sends the last counts before the result, as reports behind it would be dropped.
    postProgress(t, true);

    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;

    using Error = HttpResponse::Error;
    const CURLcode code = static_cast<CURLcode>(curlCode);
    // The flags set by onWrite() are tested first: when it aborts, curl reports only a general
    // write error, which would end up as Transport below.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = Error::TooLarge;
        response.message = "reply larger than " + std::to_string(t.request.maxBytes) + " bytes";
    } else if (t.fileError) {
        response.error = Error::File;
        response.message = "cannot write " + t.request.downloadPath;
    } else if (code != CURLE_OK) {
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT: response.error = Error::Timeout; break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST: response.error = Error::Connect; break;
        case CURLE_UNSUPPORTED_PROTOCOL: response.error = Error::BadScheme; break;
        case CURLE_URL_MALFORMAT: response.error = Error::BadRequest; break;
        default: response.error = Error::Transport; break;
        }
        // The error buffer is more specific but may be empty; the fixed text for the code then
        // stands in.
        response.message = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    }

    if (t.file) {
        // The data is forced to disk before the rename, so the target name should not end up
        // pointing at unwritten content after a crash.
        bool written = std::fflush(t.file) == 0 && ::fsync(fileno(t.file)) == 0;
        // fclose stands first so that it runs even if flushing failed; otherwise the file would
        // stay open.
        written = std::fclose(t.file) == 0 && written;
        t.file = nullptr;
        if (response.completed() && !written) {
            response.error = Error::File;
            response.message = "cannot write " + t.request.downloadPath;
        }
        if (response.completed() && !response.isSuccess()) {
            // An error page never replaces a file; the caller gets it in memory.
            std::ifstream in(t.tempPath, std::ios::binary);
            response.body.assign(std::istreambuf_iterator<char>(in), {});
        } else if (response.completed()) {
            // The file appears whole or not at all; an old one stays on failure.
            if (std::rename(t.tempPath.c_str(), t.request.downloadPath.c_str()) == 0) {
                // Keeps destroy() from trying to remove a file that now has its final name. In the
                // other outcomes the path stays set and the temporary file is deleted.
                t.tempPath.clear();
                response.downloadPath = t.request.downloadPath;
            } else {
                response.error = Error::File;
                response.message = "cannot move the download to " + t.request.downloadPath;
            }
        }
    } else {
        response.body = std::move(t.body);
    }
    postFinished(t.id, std::move(response));
}

// Releases what a transfer holds: the curl handle, headers, open file and temporary file. Each
// member is reset, so it also works after finish() has closed the file, or for a cancelled
// transfer that never got that far.
void HttpClient::destroy(Transfer& t)
{
    if (t.easy) {
        // A handle has to leave the multi handle before it is cleaned up.
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
    if (t.file) {
        std::fclose(t.file);
        t.file = nullptr;
    }
    if (!t.tempPath.empty()) {
        std::remove(t.tempPath.c_str());
        t.tempPath.clear();
    }
}

std::size_t HttpClient::onWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before anything is stored: with a limit of 1000 and 900 received, a block of 200 is
    // refused whole. Returning less than the given size makes curl stop the transfer.
    if (t.received + bytes > t.request.maxBytes) {
        t.tooLarge = true;
        return 0;  // aborts the transfer
    }
    t.received += bytes;
    if (t.file) {
        if (std::fwrite(data, 1, bytes, t.file) != bytes) {
            t.fileError = true;
            return 0;
        }
    } else {
        t.body.append(data, bytes);
    }
    return bytes;
}

std::size_t HttpClient::onRead(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const std::string& body = t.request.body;
    // The offset never passes the end of the body, so the subtraction cannot wrap. With 10 bytes
    // left and room for 16, 10 are copied; the next call returns 0, which tells curl the upload is
    // complete.
    const std::size_t n = std::min(size * count, body.size() - t.uploadOffset);
    std::memcpy(data, body.data() + t.uploadOffset, n);
    t.uploadOffset += n;
    return n;
}

// curl calls this when it has to send the body again from an earlier point. An offset equal to the
// body size is valid and means nothing is left to send.
int HttpClient::onSeek(void* user, long long offset, int origin)
{
    auto& t = *static_cast<Transfer*>(user);
    if (origin != SEEK_SET || offset < 0 || std::size_t(offset) > t.request.body.size())
        return CURL_SEEKFUNC_CANTSEEK;
    t.uploadOffset = std::size_t(offset);
    return CURL_SEEKFUNC_OK;
}

int HttpClient::onXferInfo(void* user, long long dlTotal, long long dlNow, long long ulTotal,
                           long long ulNow)
{
    auto& t = *static_cast<Transfer*>(user);
    // curl passes 0 for a total it does not know, so a zero total can mean an unknown length as
    // well as an empty body.
    t.progress.downloadTotal = std::uint64_t(dlTotal);
    t.progress.downloaded = std::uint64_t(dlNow);
    t.progress.uploadTotal = std::uint64_t(ulTotal);
    t.progress.uploaded = std::uint64_t(ulNow);
    t.client->postProgress(t, false);
    // Any other value except curl's special continue code would abort the transfer.
    return 0;
}

} // namespace platform
