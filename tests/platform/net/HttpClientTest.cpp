/*
 * Runs the HTTP client against a small local server and checks what callers get to see: replies,
 * progress, errors, files on disk and silence after a cancel. Requests finish in the background,
 * but their reports wait in a MainQueue until pump() drains it, so callbacks run on the test's own
 * thread. Most tests go through fetch(), which starts one request, pumps until its reply and then
 * listens a little longer for reports that should not come. Tests of cancelling and lifetime drive
 * the client and queue themselves.
 */
#include "platform/net/HttpClient.h"
#include "platform/data/JsonObject.h"

#include "TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::JsonObject;
using platform::MainQueue;

namespace {

// One local server for the whole suite; each test has its own queue and client.
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new testing_support::TestProcess();
        ASSERT_TRUE(s_server->start(
            {"python3", std::string(PLANDREL_SOURCE_DIR) + "/tests/platform/net/http_fixture_server.py"}));
        // The server prints its ports one per line: first the one that answers, then the one where
        // connecting hangs. They must be read in that order.
        std::string port = s_server->readLine(10s);
        ASSERT_FALSE(port.empty()) << "the local HTTP server did not start";
        s_base = "http://127.0.0.1:" + port;
        s_unanswered = "http://127.0.0.1:" + s_server->readLine(5s) + "/";
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override { m_dir = testing_support::makeTempDir("pd-http"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Drains the queue as a frame loop would until done() or the timeout.
    template <class Done>
    bool pump(Done done, std::chrono::milliseconds timeout = 5s)
    {
        // A steady clock, so a change of the system time can't shorten or stretch the wait. With a
        // condition that stays false, pump() serves as a timed wait that keeps draining, and its
        // false result is then expected.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_queue.drain();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Starts a request and waits for its one reply, checking that every
    // report comes on this (the main) thread.
    HttpResponse fetch(HttpRequest request, std::vector<platform::HttpProgress>* progress = nullptr)
    {
        // The callbacks below write to these locals by reference, so a report arriving after
        // fetch() has returned would touch dead variables.
        std::optional<HttpResponse> reply;
        int replies = 0;
        const auto mainThread = std::this_thread::get_id();
        HttpClient::Callbacks callbacks;
        callbacks.onFinished = [&](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            reply = r;
            ++replies;
        };
        callbacks.onProgress = [&](const platform::HttpProgress& p) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_FALSE(reply.has_value()) << "progress after the reply";
            if (progress) progress->push_back(p);
        };
        m_client.start(std::move(request), callbacks);
        // Ten seconds is longer than the short limits the timeout tests set, so it is the client
        // that gives up first and not this wait.
        EXPECT_TRUE(pump([&] { return reply.has_value(); }, 10s));
        pump([] { return false; }, 50ms);  // nothing more may come
        EXPECT_EQ(replies, 1);
        // With no reply at all the caller gets an empty response, and the expectation above has
        // already failed the test.
        return reply.value_or(HttpResponse{});
    }

    // The server counts this request too, so two calls in a row differ by one.
    int requestCount()
    {
        return std::stoi(fetch(HttpRequest::get(s_base + "/count")).body);
    }

    std::string m_dir;
    MainQueue m_queue;
    // Declared after the queue it posts to, so it is destroyed first.
    HttpClient m_client{m_queue};
    static testing_support::TestProcess* s_server;
    static std::string s_base;
    static std::string s_unanswered;  // connecting there never completes
};

testing_support::TestProcess* HttpClientTest::s_server = nullptr;
std::string HttpClientTest::s_base;
std::string HttpClientTest::s_unanswered;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A download in progress is recognised by ".part" in its name, so none may be left once a request
// is over, whether it succeeded or not.
bool hasPartialFiles(const std::string& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".part") != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(HttpClientTest, GetToMemoryReportsStatusAndBody)
{
    auto reply = fetch(HttpRequest::get(s_base + "/hello"));
    EXPECT_TRUE(reply.isSuccess()) << reply.message;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "hello world");
}

TEST_F(HttpClientTest, ErrorStatusesAreReportedForTheCallerToJudge)
{
    for (int status : {404, 500, 503}) {
        auto reply = fetch(HttpRequest::get(s_base + "/status/" + std::to_string(status)));
        // Completed means the exchange with the server went through; success also needs a good
        // status. A 404 is therefore the first without the second.
        EXPECT_TRUE(reply.completed()) << status;
        EXPECT_FALSE(reply.isSuccess()) << status;
        EXPECT_EQ(reply.status, status);
        EXPECT_EQ(reply.body, "status " + std::to_string(status));
    }
}

TEST_F(HttpClientTest, DownloadToFileArrivesWholeWithProgress)
{
    const std::string path = m_dir + "/level.pdlevel";
    std::vector<platform::HttpProgress> progress;
    auto reply = fetch(HttpRequest::download(s_base + "/bytes?n=300000", path), &progress);
    ASSERT_TRUE(reply.isSuccess()) << reply.message;
    EXPECT_EQ(reply.downloadPath, path);
    // The body went to the file and is not also held in memory.
    EXPECT_TRUE(reply.body.empty());
    EXPECT_EQ(readFile(path), std::string(300000, 'x'));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().downloaded, 300000u);
    EXPECT_DOUBLE_EQ(progress.back().downloadFraction(), 1.0);
    // Reports may repeat a number but never go backwards.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].downloaded, progress[i - 1].downloaded);
    EXPECT_FALSE(hasPartialFiles(m_dir));
}

TEST_F(HttpClientTest, FailedDownloadLeavesTheOldFileAndNoScraps)
{
    const std::string path = m_dir + "/level.pdlevel";
    // The old content is the thing to protect: a download may replace it only once it has arrived
    // whole.
    std::ofstream(path) << "old level";
    auto request = HttpRequest::download(s_base + "/stall", path);
    request.timeout = 300ms;
    auto reply = fetch(request);
    EXPECT_EQ(reply.error, HttpResponse::Error::Timeout);
    EXPECT_EQ(readFile(path), "old level");
    EXPECT_FALSE(hasPartialFiles(m_dir));

    // An error status must not be saved as if it were the level, so the path stays empty and the
    // page comes back in `body`.
    auto missing = fetch(HttpRequest::download(s_base + "/status/404", path));
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.completed());
    EXPECT_EQ(missing.body, "status 404") << "an error page comes back in memory";
    EXPECT_TRUE(missing.downloadPath.empty());
    EXPECT_EQ(readFile(path), "old level");
    EXPECT_FALSE(hasPartialFiles(m_dir));

    // The target's directory does not exist, so the server is fine and the failure is a local one.
    auto unwritable = fetch(HttpRequest::download(s_base + "/hello", m_dir + "/no/such/dir/f"));
    EXPECT_EQ(unwritable.error, HttpResponse::Error::File);
}

TEST_F(HttpClientTest, FormPostSendsEncodedFieldsInOrder)
{
    // The values hold characters with a meaning in form encoding: `&` and `=` separate fields, and
    // `+` stands for a space. Left unencoded, the password would arrive changed or split into
    // further fields.
    const platform::HttpHeaders fields{
        {"url", "http://site.test/?level=pd3dlevel://127.0.0.1:9000/pd-levels/uploaded-levels/"
                "A-B/level-7-C.pdlevel"},
        {"format", "json"},
        {"action", "shorturl"},
        {"username", "editor"},
        {"password", "p4ss w+rd&="}};
    auto reply = fetch(HttpRequest::form(s_base + "/echo", fields));
    ASSERT_TRUE(reply.isSuccess()) << reply.message;
    auto echo = JsonObject::parse(reply.body);
    ASSERT_TRUE(echo.ok()) << echo.error().message;
    EXPECT_EQ(echo.value().getString("method").value(), "POST");
    EXPECT_EQ(echo.value().getString("contentType").value(), "application/x-www-form-urlencoded");
    // What the server's own form parser made of the body.
    auto form = echo.value().getArray("form").value();
    ASSERT_EQ(form.size(), fields.size());
    // Compared by position, so a change in order fails as well as a change in content.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(form[i][0], fields[i].first);
        EXPECT_EQ(form[i][1], fields[i].second);
    }
}

TEST_F(HttpClientTest, PutSendsBodyAndHeadersWithUploadProgress)
{
    std::string body(200000, '\0');
    // Fills the body with all values from 0 to 250, starting 0, 138, 25. The zero bytes would cut
    // it short if it were handled as a C string.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = char(i * 7919 % 251);
    std::vector<platform::HttpProgress> progress;
    auto reply = fetch(HttpRequest::put(s_base + "/echo", body, {{"X-Test", "yes"}}), &progress);
    ASSERT_TRUE(reply.isSuccess()) << reply.message;
    auto echo = JsonObject::parse(reply.body).value();
    EXPECT_EQ(echo.getString("method").value(), "PUT");
    EXPECT_EQ(echo.getInt("length").value(), 200000);
    EXPECT_EQ(echo.getString("xtest").value(), "yes");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().uploaded, 200000u);
    EXPECT_EQ(progress.back().uploadTotal, 200000u);
    // The last report must reach the full size, or a progress bar would stop short of its end.
    EXPECT_DOUBLE_EQ(progress.back().uploadFraction(), 1.0);
}

TEST_F(HttpClientTest, StalledServerHitsTheTimeout)
{
    auto request = HttpRequest::get(s_base + "/stall");
    request.timeout = 400ms;
    const auto began = std::chrono::steady_clock::now();
    auto reply = fetch(request);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(reply.error, HttpResponse::Error::Timeout) << reply.message;
    EXPECT_FALSE(reply.message.empty());
    // The lower limit shows that the request really waited; the upper one leaves room for a slow
    // machine.
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 3s);
}

TEST_F(HttpClientTest, ConnectTimeoutIsShorterThanTheWholeTransfer)
{
    auto request = HttpRequest::get(s_unanswered);
    request.connectTimeout = 300ms;
    // Far above the 3 s allowed below, so only the connect limit can end the request in time.
    request.timeout = 20s;
    const auto began = std::chrono::steady_clock::now();
    auto reply = fetch(request);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(reply.error, HttpResponse::Error::Timeout) << reply.message;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectError)
{
    // A port that nothing listens on, so the connection is refused at once instead of timing out.
    const int port = testing_support::freePort();
    auto reply = fetch(HttpRequest::get("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_EQ(reply.error, HttpResponse::Error::Connect) << reply.message;
    // No HTTP reply was read, so there is no status to report.
    EXPECT_EQ(reply.status, 0);
}

TEST_F(HttpClientTest, SizeCapStopsLongReplies)
{
    struct Case {
        const char* path;
        bool toFile;
    };
    // With a length the cap applies before the body; without one, while it arrives.
    const Case cases[] = {{"/bytes?n=50000", false}, {"/stream?n=50000", false},
                          {"/bytes?n=50000", true},  {"/stream?n=50000", true}};
    for (const Case& c : cases) {
        HttpRequest request = c.toFile ? HttpRequest::download(s_base + c.path, m_dir + "/big")
                                       : HttpRequest::get(s_base + c.path);
        // Every case offers 50000 bytes, five times the cap.
        request.maxBytes = 10000;
        auto reply = fetch(request);
        EXPECT_EQ(reply.error, HttpResponse::Error::TooLarge) << c.path << " " << reply.message;
        EXPECT_LE(reply.body.size(), 10000u);
        // All cases share this path, so a file left by one download would show up in the next
        // check as well.
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/big")) << c.path;
    }
    EXPECT_FALSE(hasPartialFiles(m_dir));
}

TEST_F(HttpClientTest, NonHttpSchemesAreRefusedBeforeAnyTransfer)
{
    // If this returns 7, the six refused addresses add nothing and the second count returns 8.
    const int before = requestCount();
    const std::string hostPort = s_base.substr(std::string("http://").size());
    // The last two have no scheme at all: a bare host and port with a path, and an empty string.
    for (const std::string& url : {std::string("file:///etc/passwd"), "ftp://" + hostPort + "/hello",
                                   "gopher://" + hostPort + "/", "pd3dlevel://" + hostPort + "/hello",
                                   hostPort + "/hello", std::string()}) {
        auto reply = fetch(HttpRequest::get(url));
        EXPECT_EQ(reply.error, HttpResponse::Error::BadScheme) << url;
        EXPECT_TRUE(reply.body.empty());
    }
    EXPECT_EQ(requestCount(), before + 1) << "only the count request itself reached the server";
}

TEST_F(HttpClientTest, CancelledRequestReportsNothingMore)
{
    int finished = 0, progressAfterCancel = 0;
    bool cancelled = false;
    // The progress callback reads `id` by reference. It runs only while the queue is drained,
    // which is after start() has returned and the id has been stored.
    HttpClient::RequestId id = 0;
    HttpClient::Callbacks callbacks;
    callbacks.onFinished = [&](const HttpResponse&) { ++finished; };
    callbacks.onProgress = [&](const platform::HttpProgress& p) {
        if (cancelled) ++progressAfterCancel;
        if (p.downloaded > 0 && !cancelled) {
            // Cancels from inside the request's own callback, so the client must cope with losing
            // a request whose report it is just delivering.
            m_client.cancel(id);
            cancelled = true;
        }
    };
    id = m_client.start(HttpRequest::get(s_base + "/stream?n=400000"), callbacks);
    ASSERT_TRUE(pump([&] { return cancelled; }));
    // Half a second of draining gives reports already on their way the time to show up.
    pump([] { return false; }, 500ms);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(progressAfterCancel, 0);
    // A cancelled request leaves the count at once and does not wait for a reply that will not be
    // delivered.
    EXPECT_EQ(m_client.pendingCount(), 0u);

    // Cancelled before the first frame: the queued refusal is dropped too.
    auto refused = m_client.start(HttpRequest::get("ftp://127.0.0.1/"), callbacks);
    // No drain has happened since start(), so the refusal is still waiting in the queue.
    m_client.cancel(refused);
    pump([] { return false; }, 100ms);
    EXPECT_EQ(finished, 0);
}

TEST_F(HttpClientTest, ReplyForAnOwnerThatHasGoneIsDropped)
{
    int delivered = 0;
    auto owner = std::make_shared<int>(1);
    HttpClient::Callbacks callbacks;
    callbacks.onFinished = [&](const HttpResponse&) { ++delivered; };
    m_client.start(HttpRequest::get(s_base + "/hello"), callbacks, owner);
    // Drops the only reference held here. The client must merely watch the owner: if it kept the
    // object alive, the reply would still be delivered.
    owner.reset();
    pump([] { return false; }, 300ms);
    EXPECT_EQ(delivered, 0);

    auto living = std::make_shared<int>(2);
    // The same request with an owner that lives on is delivered, so the silence above came from
    // the lost owner and not from a broken request.
    m_client.start(HttpRequest::get(s_base + "/hello"), callbacks, living);
    EXPECT_TRUE(pump([&] { return delivered == 1; }));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsQueuedReports)
{
    // The queue outlives the client here, so reports posted by the client are still in it when it
    // is drained.
    auto queue = std::make_unique<MainQueue>();
    int delivered = 0;
    {
        HttpClient client(*queue);
        HttpClient::Callbacks callbacks;
        callbacks.onFinished = [&](const HttpResponse&) { ++delivered; };
        // One request refused straight away and one still streaming: both a queued report and a
        // running transfer must be dropped when the client goes.
        client.start(HttpRequest::get("ftp://127.0.0.1/"), callbacks);
        client.start(HttpRequest::get(s_base + "/stream?n=400000"), callbacks);
    }
    queue->drain();
    EXPECT_EQ(delivered, 0);
}
