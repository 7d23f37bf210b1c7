/*
 * Tests the local replacements for network services and the socket that carries URLs from a second
 * start to the running game. The social client is driven through its login URLs and answers
 * through session and dialog delegates, with posts landing as files in an outbox. Promotion and ad
 * services record their requests, and answers to content requests arrive through the main queue.
 * The URL channel also delivers through that queue, so its tests have to drain it before anything
 * is received.
 */
#include "FrameFixture.h"

#include "platform/services/CrossPromotionService.h"
#include "platform/data/Files.h"
#include "platform/services/InterstitialAdService.h"
#include "platform/net/LocalUrlChannel.h"
#include "platform/host/MainQueue.h"
#include "platform/services/SocialNetworkClient.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Keeps the callbacks in order as words, so a test can compare a whole login history at once and
// tell a cancelled login from a failed one.
class SessionRecorder final : public platform::SocialSessionDelegate {
public:
    std::vector<std::string> calls;
    void socialDidLogin() override { calls.push_back("login"); }
    void socialDidNotLogin(bool cancelled) override { calls.push_back(cancelled ? "cancelled" : "failed"); }
    void socialDidLogout() override { calls.push_back("logout"); }
};

// Notes the outcome together with the dialog's action, so a post that fails cannot pass for one
// that went out.
class DialogRecorder final : public platform::SocialDialogDelegate {
public:
    std::vector<std::string> calls;
    void socialDialogDidComplete(const std::string& action) override { calls.push_back("done " + action); }
    void socialDialogDidFail(const std::string& action, const std::string&) override { calls.push_back("failed " + action); }
};

using StandInTest = FrameTest;

// Drains the main queue until `done` or a second has passed.
template <class F>
bool drainUntil(F done)
{
    // 200 rounds of 5 milliseconds make up the second. The condition is tested before each round,
    // so the wait ends as soon as it holds.
    for (int i = 0; i < 200 && !done(); ++i) {
        platform::MainQueue::shared().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

} // namespace

TEST_F(StandInTest, ASocialLoginWithAnExpiryThatIsNoNumberIsRefused)
{
    // These parse as numbers or overflow, as 1e999 does, without giving a usable time. Comparisons
    // with NaN are false, so a simple range check could let it through.
    for (const char* expiry : {"nan", "NaN", "inf", "-inf", "1e999"}) {
        // A new client and recorder for each value, so nothing from an earlier refusal carries
        // over.
        auto session = std::make_shared<SessionRecorder>();
        auto client = platform::SocialNetworkClient::create("123456789012345", session);
        client->authorize();
        // The URL belongs to the client and is reported as handled even though the login in it is
        // refused; the refusal goes to the session delegate as a failure.
        EXPECT_TRUE(client->handleOpenURL(std::string("fb123456789012345://authorize#access_token=tok-2&expires_in=") + expiry));
        EXPECT_EQ(session->calls, std::vector<std::string>{"failed"}) << expiry;
        EXPECT_FALSE(client->isSessionValid()) << expiry;
        EXPECT_EQ(client->accessToken(), "") << expiry;
    }
}

TEST_F(StandInTest, TheSocialLoginCompletesThroughItsUrlAndFeedPostsGoToTheOutbox)
{
    auto session = std::make_shared<SessionRecorder>();
    auto client = platform::SocialNetworkClient::create("123456789012345", session);
    EXPECT_FALSE(client->isSessionValid());
    client->authorize();
    // A foreign URL is left for others and causes no callback, which is why the list below has
    // only two entries.
    EXPECT_FALSE(client->handleOpenURL("https://example.com/x"));
    // Denied access is reported as cancelled by the user, not as a failure, and a later login with
    // the same client still succeeds.
    EXPECT_TRUE(client->handleOpenURL("fb123456789012345://authorize#error=access_denied"));
    EXPECT_TRUE(client->handleOpenURL("fb123456789012345://authorize#access_token=tok-1&expires_in=3600"));
    EXPECT_EQ(session->calls, (std::vector<std::string>{"cancelled", "login"}));
    EXPECT_EQ(client->accessToken(), "tok-1");
    EXPECT_TRUE(client->isSessionValid());

    auto dialog = std::make_shared<DialogRecorder>();
    client->dialog("feed", {{"link", "http://sho.rt/a"}, {"name", "Plandrel"}}, dialog);
    // The outbox stands in for the network, so the dialog completes before the call returns.
    EXPECT_EQ(dialog->calls, std::vector<std::string>{"done feed"});
    auto outbox = documents / "outbox";
    auto files = platform::Files::listDirectory(outbox);
    ASSERT_EQ(files.size(), 1u);
    // Only the prefix is checked, because the rest of the file name is not fixed by this test.
    EXPECT_EQ(files[0].rfind("feed-", 0), 0u);
    std::ifstream in(outbox / files[0]);
    auto post = nlohmann::json::parse(in);
    EXPECT_EQ(post["dialog"], "feed");
    EXPECT_EQ(post["parameters"]["link"], "http://sho.rt/a");

    client->logout();
    EXPECT_FALSE(client->isSessionValid());
    EXPECT_EQ(session->calls.back(), "logout");
}

TEST_F(StandInTest, AnExpiredTokenIsNoSession)
{
    auto client = platform::SocialNetworkClient::create("1", {});
    client->setAccessToken("old");
    // Zero is the start of 2001, long past, so the session is invalid although a token is present.
    client->setExpirationDate(platform::Date::fromSecondsSince2001(0));
    EXPECT_FALSE(client->isSessionValid());
}

TEST_F(StandInTest, PromotionAndAdsRecordTheirRequestsAndPlacementsFailAsOffline)
{
    // Clearing the shared services makes the next access fall back to the offline ones, as the
    // casts further down confirm.
    platform::CrossPromotionService::setShared(nullptr);
    platform::InterstitialAdService::setShared(nullptr);
    auto& promo = platform::CrossPromotionService::shared();
    promo.sendOpenRequest(platform::Secret("t"), platform::Secret("s"));
    std::optional<std::pair<bool, std::string>> answer;
    // The callback writes to a local by reference, so the queue has to be drained before the test
    // ends.
    promo.requestContent("moregames", [&](bool ok, const std::string& text) { answer = {ok, text}; });
    EXPECT_FALSE(answer);  // answers on the main thread, later
    platform::MainQueue::shared().drain();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->first);
    EXPECT_EQ(answer->second, "offline");
    auto* offline = dynamic_cast<platform::OfflineCrossPromotionService*>(&promo);
    ASSERT_TRUE(offline);
    // The requests are listed in the order they were made, without the token and secret that were
    // passed.
    EXPECT_EQ(offline->requests(), (std::vector<std::string>{"open", "content moregames"}));
    EXPECT_EQ(offline->serviceName(), "HousePromo");

    auto& ads = platform::InterstitialAdService::shared();
    ads.startSession("id", platform::Secret("sig"));
    ads.cacheMoreApps();
    auto* recording = dynamic_cast<platform::OfflineInterstitialAdService*>(&ads);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->requests(), (std::vector<std::string>{"session id", "cache more-apps"}));
}

TEST_F(StandInTest, UrlsFromASecondStartArriveOnTheMainThread)
{
    // Socket paths are short; the scratch folder may not be.
    std::filesystem::path socket = "/tmp/pd3d-test-" + std::to_string(::getpid()) + ".sock";
    // With nobody listening the send reports false instead of waiting for a receiver.
    EXPECT_FALSE(platform::LocalUrlChannel::sendToRunningGame(socket, "x"));
    std::vector<std::string> received;
    {
        // The received list is declared outside this block, so it outlives the channel whose
        // callback fills it.
        platform::LocalUrlChannel channel(socket, [&](const std::string& url) { received.push_back(url); });
        ASSERT_TRUE(channel.isListening());
        // A second listener on the same socket gives way to the first.
        platform::LocalUrlChannel rival(socket, [](const std::string&) {});
        // The rival must neither take over the path nor remove the file, since the sends below
        // still have to reach the first channel.
        EXPECT_FALSE(rival.isListening());
        EXPECT_TRUE(platform::LocalUrlChannel::sendToRunningGame(socket, "pd3dlevel://h/b/a.pdlevel"));
        EXPECT_TRUE(platform::LocalUrlChannel::sendToRunningGame(socket, "fb1://authorize#access_token=z"));
        // The callbacks run only when the queue is drained on this thread, so the list needs no
        // lock.
        EXPECT_TRUE(drainUntil([&] { return received.size() == 2; }));
    }
    EXPECT_EQ(received, (std::vector<std::string>{"pd3dlevel://h/b/a.pdlevel", "fb1://authorize#access_token=z"}));
    // Closing the channel removed its socket file, which leaves the path free for the next start.
    EXPECT_FALSE(std::filesystem::exists(socket));
}

namespace {

// A client of the URL socket that sends what it is told, when it is told.
int connectTo(const std::filesystem::path& socket)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure is zeroed and one byte is held back, so the path stays terminated even if it
    // had to be cut.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // A negative result tells the caller that there is no connection; the descriptor has
        // already been closed.
        return -1;
    }
    return fd;
}

} // namespace

TEST_F(StandInTest, ASlowOrFloodingUrlSenderCannotHoldTheSocket)
{
    std::filesystem::path socket = "/tmp/pd3d-slow-" + std::to_string(::getpid()) + ".sock";
    std::vector<std::string> received;
    platform::LocalUrlChannel channel(socket, [&](const std::string& url) { received.push_back(url); });
    ASSERT_TRUE(channel.isListening());

    // One byte at a time, never closing: before, each byte bought another second.
    std::atomic<bool> stop{false};
    // At 100 milliseconds a byte, the 29 bytes of this line take almost 3 seconds. The final check
    // does not allow the URL to arrive, so the channel has to give up on this sender before the
    // line is complete.
    std::thread trickle([&] {
        int fd = connectTo(socket);
        if (fd < 0) return;
        const std::string text = "pd3dlevel://slow/a/b.pdlevel\n";
        for (std::size_t i = 0; !stop; i = (i + 1) % text.size()) {
            // With MSG_NOSIGNAL a send to a closed connection returns an error instead of raising
            // a signal that would end the test program. The loop stops when the channel hangs up.
            if (::send(fd, &text[i], 1, MSG_NOSIGNAL) != 1) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::close(fd);
    });
    // Gives the slow sender time to connect first, so the others have to get past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // More than any URL, then the close.
    int flood = connectTo(socket);
    ASSERT_GE(flood, 0);
    // 64 KiB without a line break, so there is no point at which a complete URL could be cut out
    // of it.
    const std::string big(64 * 1024, 'x');
    ::send(flood, big.data(), big.size(), MSG_NOSIGNAL);
    ::close(flood);

    EXPECT_TRUE(platform::LocalUrlChannel::sendToRunningGame(socket, "pd3dlevel://h/b/good.pdlevel"));
    // Waits at most 8 seconds, longer than drainUntil allows, because the channel has to get rid
    // of two bad senders before it reaches the good one.
    for (int i = 0; i < 1600 && received.empty(); ++i) {
        platform::MainQueue::shared().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    // The thread uses the stop flag and the socket path by reference, so it must end before they
    // go out of scope.
    trickle.join();
    // Collects anything delivered late, so the exact comparison below also catches a URL from the
    // slow or the flooding sender.
    platform::MainQueue::shared().drain();
    EXPECT_EQ(received, std::vector<std::string>{"pd3dlevel://h/b/good.pdlevel"});
}

TEST_F(StandInTest, AStaleSocketFileIsReplaced)
{
    std::filesystem::path socketPath = "/tmp/pd3d-stale-" + std::to_string(::getpid()) + ".sock";
    // A game that died left its socket file behind, with nobody listening.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding creates the file, and closing the descriptor does not delete it. With the file in
    // place a plain bind to the same path fails, so the channel has to notice that nobody answers
    // and replace it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(socketPath));
    std::vector<std::string> received;
    platform::LocalUrlChannel channel(socketPath, [&](const std::string& url) { received.push_back(url); });
    ASSERT_TRUE(channel.isListening());
    // Listening alone could still mean a dead path, so one URL is sent all the way through to the
    // callback.
    EXPECT_TRUE(platform::LocalUrlChannel::sendToRunningGame(socketPath, "u"));
    EXPECT_TRUE(drainUntil([&] { return received.size() == 1; }));
}
