// Asynchronous HTTP over libcurl: transfers run on one worker thread, and
// every report (progress, the finished reply) is handed to the main thread
// through the main queue. Reports for a cancelled request, or for an owner
// that has gone, are dropped.
#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/host/MainQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

class HttpClient final {
public:
    using RequestId = std::uint64_t;

    struct Callbacks {
        // Exactly once per request that was neither cancelled nor orphaned,
        // on the main thread; also for requests refused before any transfer.
        std::function<void(const HttpResponse&)> onFinished;
        // Now and then while bytes move, and once with the final counts.
        std::function<void(const HttpProgress&)> onProgress;
    };

    static HttpClient& shared();

    explicit HttpClient(MainQueue& queue = MainQueue::shared());
    ~HttpClient();  // cancels what is running; nothing is reported afterwards
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId start(HttpRequest request, Callbacks callbacks);
    // Reports are dropped once owner has expired.
    RequestId start(HttpRequest request, Callbacks callbacks, std::weak_ptr<const void> owner);

    // After this returns nothing more is reported for id, not even reports
    // already queued. Unknown or finished ids are ignored.
    void cancel(RequestId id);
    void cancelAll();

    // Requests started whose final report has not yet been delivered.
    std::size_t pendingCount() const;

private:
    struct Transfer;
    struct Delivery;

    RequestId startImpl(HttpRequest request, Callbacks callbacks,
                        std::weak_ptr<const void> owner, bool hasOwner);
    void run();
    void begin(std::unique_ptr<Transfer> transfer);
    void finish(Transfer& transfer, int curlCode);
    void postProgress(Transfer& transfer, bool final);
    void postFinished(RequestId id, HttpResponse response);
    void destroy(Transfer& transfer);

    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onRead(char* data, std::size_t size, std::size_t count, void* user);
    static int onSeek(void* user, long long offset, int origin);
    static int onXferInfo(void* user, long long dlTotal, long long dlNow, long long ulTotal,
                          long long ulNow);

    MainQueue& m_queue;
    std::shared_ptr<Delivery> m_delivery;  // shared with queued reports
    void* m_multi = nullptr;               // CURLM*, worker-owned

    std::mutex m_inboxMutex;
    std::vector<std::unique_ptr<Transfer>> m_inbox;
    std::vector<RequestId> m_cancels;
    bool m_stop = false;

    std::atomic<RequestId> m_nextId{1};
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> m_running;  // worker only
    std::thread m_worker;
};

} // namespace platform
