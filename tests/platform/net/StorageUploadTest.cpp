#include "platform/net/HttpClient.h"
#include "platform/net/S3RequestSigner.h"

#include "StorageServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::MainQueue;
using platform::S3RequestSigner;
using platform::StorageConfig;

namespace {

using testing_support::kBucket;
using testing_support::StorageServer;

class StorageUploadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testing_support::onPath("moto_server")) return;
        s_storage = new testing_support::StorageSandbox();
        s_storage->start();
    }
    static void TearDownTestSuite()
    {
        delete s_storage;
        s_storage = nullptr;
    }

    void SetUp() override
    {
        // CI machines have it (see the toolchain notes): a missing one is a failure, not a skip.
        ASSERT_TRUE(s_storage) << "moto_server is not on the PATH: the storage round trip cannot run";
        ASSERT_EQ(s_storage->problem(), "");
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
        return {server.endpoint, "us-east-1", kBucket, s_storage->keyId, std::move(secret)};
    }

    MainQueue m_queue;
    HttpClient m_client{m_queue};
    static testing_support::StorageSandbox* s_storage;
};

testing_support::StorageSandbox* StorageUploadTest::s_storage = nullptr;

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
    S3RequestSigner signer(config(s_storage->checked, s_storage->secret));
    auto reply = send(signer.putObject(kKey, levelBytes(), "public-read"));
    EXPECT_EQ(reply.status, 200) << reply.message << "\n" << reply.body;

    auto back = send(signer.getObject(kKey));
    EXPECT_EQ(back.status, 200) << back.body.substr(0, 300);
    EXPECT_TRUE(back.body == levelBytes()) << "the stored object differs";
}

TEST_F(StorageUploadTest, PutSignedWithAWrongSecretIsForbidden)
{
    std::string wrong = s_storage->secret;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    S3RequestSigner signer(config(s_storage->checked, wrong));
    auto reply = send(signer.putObject(kKey + ".wrong", levelBytes(), "public-read"));
    EXPECT_EQ(reply.status, 403) << reply.body;
    EXPECT_NE(reply.body.find("SignatureDoesNotMatch"), std::string::npos) << reply.body;
}

TEST_F(StorageUploadTest, UploadedPublicObjectReadsBackAnonymously)
{
    S3RequestSigner signer(config(s_storage->plain, s_storage->secret));
    ASSERT_EQ(send(signer.putObject(kKey, levelBytes(), "public-read")).status, 200);
    ASSERT_EQ(send(signer.putObject(kKey + ".private", levelBytes())).status, 200);

    auto reply = send(HttpRequest::get(signer.objectUrl(kKey)));
    EXPECT_EQ(reply.status, 200) << reply.body.substr(0, 300);
    EXPECT_TRUE(reply.body == levelBytes()) << "the anonymous read differs";

    // The ACL really was sent: without it the object stays private.
    EXPECT_EQ(send(HttpRequest::get(signer.objectUrl(kKey + ".private"))).status, 403);
}
