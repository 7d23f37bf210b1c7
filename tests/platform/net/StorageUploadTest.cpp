#include "platform/net/HttpClient.h"
#include "platform/net/S3RequestSigner.h"

#include "TestProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::MainQueue;
using platform::S3RequestSigner;
using platform::StorageConfig;

namespace {

constexpr const char* kBucket = "pd-levels";

// A storage stand-in on a free local port, made ready by the setup script.
struct StorageServer {
    testing_support::TestProcess process;
    std::string endpoint;
    std::string setupOutput;
    std::string failure;

    void start(bool checkSignatures)
    {
        // A free port can be taken by a test running beside this one: try again.
        constexpr int kAttempts = 3;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const int port = testing_support::freePort();
            endpoint = "http://127.0.0.1:" + std::to_string(port);
            std::vector<std::string> env;
            // The setup script's four calls are the only ones let through unsigned.
            if (checkSignatures) env.push_back("INITIAL_NO_AUTH_ACTION_COUNT=4");
            process.stop();
            if (!process.start({"moto_server", "-H", "127.0.0.1", "-p", std::to_string(port)}, env)) {
                failure = "moto_server did not start";
                return;
            }
            if (testing_support::waitForPort(port, 20s) && process.running()) {
                failure.clear();
                return;
            }
            failure = "moto_server did not listen on " + endpoint;
        }
    }

    void prepare(bool withUser)
    {
        if (!failure.empty()) return;
        setupOutput = testing_support::runCapture(
            "python3 " + std::string(PLANDREL_SOURCE_DIR) + "/tests/platform/net/storage_setup.py " +
            endpoint + " " + kBucket + (withUser ? " --user" : ""));
        if (setupOutput.empty()) failure = "storage setup script failed at " + endpoint;
    }
};

class StorageUploadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testing_support::onPath("moto_server")) return;
        s_checked = new StorageServer();
        s_plain = new StorageServer();
        s_checked->start(true);
        s_plain->start(false);
        s_checked->prepare(true);
        s_plain->prepare(false);
        std::istringstream keys(s_checked->setupOutput);
        keys >> s_keyId >> s_secret;
    }
    static void TearDownTestSuite()
    {
        delete s_checked;
        delete s_plain;
        s_checked = s_plain = nullptr;
    }

    void SetUp() override
    {
        if (!s_checked) GTEST_SKIP() << "moto_server is not installed: the storage round trip is not tried";
        ASSERT_TRUE(s_checked->failure.empty()) << s_checked->failure;
        ASSERT_TRUE(s_plain->failure.empty()) << s_plain->failure;
        ASSERT_EQ(s_keyId.size(), 20u) << s_checked->setupOutput;
    }

    HttpResponse send(HttpRequest request)
    {
        std::optional<HttpResponse> reply;
        HttpClient::Callbacks callbacks;
        callbacks.onFinished = [&](const HttpResponse& r) { reply = r; };
        m_client.start(std::move(request), callbacks);
        auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!reply && std::chrono::steady_clock::now() < deadline) {
            m_queue.drain();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(reply.has_value()) << "no reply";
        return reply.value_or(HttpResponse{});
    }

    static StorageConfig config(const StorageServer& server, std::string secret)
    {
        return {server.endpoint, "us-east-1", kBucket, s_keyId, std::move(secret)};
    }

    MainQueue m_queue;
    HttpClient m_client{m_queue};
    static StorageServer* s_checked;  // checks signatures
    static StorageServer* s_plain;    // default mode: ACLs only, anonymous reads possible
    static std::string s_keyId, s_secret;
};

StorageServer* StorageUploadTest::s_checked = nullptr;
StorageServer* StorageUploadTest::s_plain = nullptr;
std::string StorageUploadTest::s_keyId;
std::string StorageUploadTest::s_secret;

std::string levelBytes()
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += char(i * 31 % 256);
    return bytes;
}

// A space must be encoded alike when sent and when signed. (The stand-in
// itself mis-verifies '+', '$' and non-ASCII keys, whoever signs them; the
// encoding of those is covered by the published examples.)
const std::string kKey = "uploaded-levels/0F3A-editor/level 7-9C1E.pdlevel";

} // namespace

TEST_F(StorageUploadTest, PublicReadPutWithTheRightKeyIsAccepted)
{
    S3RequestSigner signer(config(*s_checked, s_secret));
    auto reply = send(signer.putObject(kKey, levelBytes(), "public-read"));
    EXPECT_EQ(reply.status, 200) << reply.message << "\n" << reply.body;

    auto back = send(signer.getObject(kKey));
    EXPECT_EQ(back.status, 200) << back.body.substr(0, 300);
    EXPECT_TRUE(back.body == levelBytes()) << "the stored object differs";
}

TEST_F(StorageUploadTest, PutSignedWithAWrongSecretIsForbidden)
{
    std::string wrong = s_secret;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    S3RequestSigner signer(config(*s_checked, wrong));
    auto reply = send(signer.putObject(kKey + ".wrong", levelBytes(), "public-read"));
    EXPECT_EQ(reply.status, 403) << reply.body;
    EXPECT_NE(reply.body.find("SignatureDoesNotMatch"), std::string::npos) << reply.body;
}

TEST_F(StorageUploadTest, UploadedPublicObjectReadsBackAnonymously)
{
    S3RequestSigner signer(config(*s_plain, s_secret));
    ASSERT_EQ(send(signer.putObject(kKey, levelBytes(), "public-read")).status, 200);
    ASSERT_EQ(send(signer.putObject(kKey + ".private", levelBytes())).status, 200);

    auto reply = send(HttpRequest::get(signer.objectUrl(kKey)));
    EXPECT_EQ(reply.status, 200) << reply.body.substr(0, 300);
    EXPECT_TRUE(reply.body == levelBytes()) << "the anonymous read differs";

    // The ACL really was sent: without it the object stays private.
    EXPECT_EQ(send(HttpRequest::get(signer.objectUrl(kKey + ".private"))).status, 403);
}
