#include "editor/sharing/PDLevelUploader.h"

#include "platform/net/StorageServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::MainQueue;

namespace {

constexpr const char* kUser = "pdshare";
constexpr const char* kPassword = "Sh0rtLink9";

// The short-link stand-in of the sharing sandbox.
struct ShortLinkServer {
    testing_support::TestProcess process;
    std::string site;  // http://127.0.0.1:port
    std::string failure;

    void start()
    {
        const std::string script = std::string(PLANDREL_SOURCE_DIR) + "/scripts/sharing/shortlink_standin.py";
        if (!process.start({"python3", script, kUser, kPassword})) {
            failure = "the short-link stand-in did not start";
            return;
        }
        const std::string port = process.readLine(10s);
        if (port.empty()) {
            failure = "the short-link stand-in printed no port";
            return;
        }
        site = "http://127.0.0.1:" + port;
    }
};

struct Outcome {
    std::optional<std::string> link;
    std::optional<std::string> failure;
    std::vector<float> progress;
    bool done() const { return link || failure; }
};

class LevelUploaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_links = new ShortLinkServer();
        s_links->start();
        if (!testing_support::onPath("moto_server")) return;
        s_storage = new testing_support::StorageSandbox();
        s_storage->start();
    }
    static void TearDownTestSuite()
    {
        delete s_storage;
        delete s_links;
        s_storage = nullptr;
        s_links = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_links->failure.empty()) << s_links->failure;
        // Build machines have moto_server: without it this is a failure, never a skip.
        ASSERT_TRUE(s_storage) << "moto_server is not on the PATH";
        ASSERT_EQ(s_storage->problem(), "");
    }

    static PDLevelUploader::Config config(const testing_support::StorageServer& storage,
                                          const std::string& scenario = {})
    {
        PDLevelUploader::Config c;
        c.storage = {storage.endpoint, "us-east-1", testing_support::kBucket, s_storage->keyId, s_storage->secret};
        c.siteAddress = s_links->site + (scenario.empty() ? "" : "/" + scenario);
        c.shortLinkUser = kUser;
        c.shortLinkPassword = platform::Secret(kPassword);
        c.timeout = 2s;
        return c;
    }

    Outcome upload(PDLevelUploader::Config c, const std::string& key, std::string bytes)
    {
        Outcome out;
        PDLevelUploader::Callbacks callbacks;
        callbacks.onProgress = [&](float f) { out.progress.push_back(f); };
        callbacks.onShortLink = [&](const std::string& l) { out.link = l; };
        callbacks.onFailed = [&](const std::string& r) { out.failure = r; };
        PDLevelUploader uploader(std::move(c), m_client, callbacks);
        uploader.start(std::move(bytes), key);
        pump([&] { return out.done(); }, 20s);
        EXPECT_FALSE(uploader.running());
        return out;
    }

    HttpResponse send(HttpRequest request)
    {
        std::optional<HttpResponse> reply;
        HttpClient::Callbacks callbacks;
        callbacks.onFinished = [&](const HttpResponse& r) { reply = r; };
        m_client.start(std::move(request), callbacks);
        pump([&] { return reply.has_value(); }, 15s);
        return reply.value_or(HttpResponse{});
    }

    template <class Done>
    void pump(Done done, std::chrono::milliseconds limit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            m_queue.drain();
            std::this_thread::sleep_for(2ms);
        }
    }

    MainQueue m_queue;
    HttpClient m_client{m_queue};
    static testing_support::StorageSandbox* s_storage;
    static ShortLinkServer* s_links;
};

testing_support::StorageSandbox* LevelUploaderTest::s_storage = nullptr;
ShortLinkServer* LevelUploaderTest::s_links = nullptr;

std::string levelBytes()
{
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += char(i * 37 % 251);
    return bytes;
}

} // namespace

TEST_F(LevelUploaderTest, SignedUploadComesBackAsShortLinkToTheLevelLink)
{
    const auto key = PDLevelUploader::objectKey("0F3A-editor", "level-7.pdlevel", "9C1E-upload");
    auto out = upload(config(s_storage->checked), key, levelBytes());
    ASSERT_TRUE(out.link) << out.failure.value_or("no report");
    EXPECT_GT(out.link->size(), PDLevelUploader::kMinShortLinkLength);

    // The service was asked for the site address carrying the level link as it is.
    auto asked = send(HttpRequest::get(s_links->site + "/last"));
    const std::string host = s_storage->checked.endpoint.substr(std::string("http://").size());
    EXPECT_EQ(asked.body, s_links->site + "?level=pd3dlevel://" + host + "/pd-levels/" + key);

    // What was stored is what was sent.
    platform::S3RequestSigner signer(config(s_storage->checked).storage);
    auto back = send(signer.getObject(key));
    EXPECT_EQ(back.status, 200);
    EXPECT_TRUE(back.body == levelBytes()) << "the stored level differs";

    // Progress rises to the whole.
    ASSERT_FALSE(out.progress.empty());
    for (std::size_t i = 1; i < out.progress.size(); ++i) EXPECT_GE(out.progress[i], out.progress[i - 1]);
    EXPECT_FLOAT_EQ(out.progress.back(), 1.0f);
}

TEST_F(LevelUploaderTest, UploadedLevelReadsBackAnonymously)
{
    const auto key = PDLevelUploader::objectKey("0F3A-editor", "level-2.pdlevel", "anon");
    auto out = upload(config(s_storage->plain), key, levelBytes());
    ASSERT_TRUE(out.link) << out.failure.value_or("no report");
    platform::S3RequestSigner signer(config(s_storage->plain).storage);
    auto reply = send(HttpRequest::get(signer.objectUrl(key)));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body == levelBytes()) << "the public read differs";
}

TEST_F(LevelUploaderTest, EveryFailureIsReportedAndNoLinkIsGiven)
{
    struct Case {
        const char* name;
        std::string scenario;
        bool wrongSecret = false;
        bool wrongPassword = false;
    };
    const Case cases[] = {
        {"storage refuses a wrong signature (403)", "", true, false},
        {"short-link account refused (403)", "", false, true},
        {"short link of 3 characters", "tooshort"},
        {"reply without shorturl", "nokey"},
        {"reply that is not JSON", "notjson"},
        {"status 500 with a link in it", "error500"},
        {"service that never answers", "stall"},
        {"no such endpoint (404)", "nowhere"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cfg = config(s_storage->checked, c.scenario);
        if (c.wrongSecret) cfg.storage.secretAccessKey[0] = cfg.storage.secretAccessKey[0] == 'A' ? 'B' : 'A';
        if (c.wrongPassword) cfg.shortLinkPassword = platform::Secret("not-it");
        auto out = upload(std::move(cfg), PDLevelUploader::objectKey("ed", "level-1.pdlevel", std::to_string(++n)),
                          "level bytes");
        EXPECT_FALSE(out.link) << *out.link;
        EXPECT_TRUE(out.failure);
    }
}

TEST_F(LevelUploaderTest, CancelledUploadReportsNothing)
{
    Outcome out;
    PDLevelUploader::Callbacks callbacks;
    callbacks.onShortLink = [&](const std::string& l) { out.link = l; };
    callbacks.onFailed = [&](const std::string& r) { out.failure = r; };
    {
        PDLevelUploader uploader(config(s_storage->checked, "stall"), m_client, callbacks);
        uploader.start(levelBytes(), PDLevelUploader::objectKey("ed", "level-3.pdlevel", "cancel"));
        pump([&] { return false; }, 300ms);
        uploader.cancel();
        EXPECT_FALSE(uploader.running());
    }
    pump([&] { return out.done(); }, 3s);
    EXPECT_FALSE(out.done());
    EXPECT_EQ(m_client.pendingCount(), 0u);
}

TEST(LevelUploaderRules, ShortLinkMustBeAStringLongerThanThree)
{
    struct Case {
        const char* reply;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {R"({"shorturl":"http://s.example/ab"})", "http://s.example/ab"},
        {R"({"shorturl":"abcd"})", "abcd"},
        {R"({"shorturl":"abc"})", std::nullopt},
        {R"({"shorturl":""})", std::nullopt},
        {R"({"shorturl":12345})", std::nullopt},
        {R"({"status":"fail"})", std::nullopt},
        {R"(["shorturl","http://s.example/ab"])", std::nullopt},
        {"<html>shorturl</html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PDLevelUploader::shortLinkFromReply(c.reply), c.link) << c.reply;
}

TEST(LevelUploaderRules, KeysLinksAndFormFields)
{
    const auto a = PDLevelUploader::objectKey("ED-1", "level-7.pdlevel", "U1");
    const auto b = PDLevelUploader::objectKey("ED-1", "level-7.pdlevel", "U2");
    EXPECT_EQ(a, "uploaded-levels/ED-1/level-7-U1.pdlevel");
    EXPECT_NE(a, b);

    platform::StorageConfig storage{"https://store.example.net:9000", "eu-west-1", "pd-levels", "K", "S"};
    const auto link = PDLevelUploader::levelLink(storage, a);
    EXPECT_EQ(link, "pd3dlevel://store.example.net:9000/pd-levels/uploaded-levels/ED-1/level-7-U1.pdlevel");
    EXPECT_EQ(PDLevelUploader::longAddress("https://site.example", link), "https://site.example?level=" + link);
    EXPECT_EQ(PDLevelUploader::shortLinkEndpoint("https://site.example/"), "https://site.example/i/yourls-api.php");

    PDLevelUploader::Config c;
    c.shortLinkUser = "user";
    c.shortLinkPassword = platform::Secret("pw");
    const auto fields = PDLevelUploader::shortLinkFields(c, "A");
    const platform::HttpHeaders expected{
        {"url", "A"}, {"format", "json"}, {"action", "shorturl"}, {"username", "user"}, {"password", "pw"}};
    EXPECT_EQ(fields, expected);
}

TEST(LevelUploaderRules, SettingsMustAllBeThere)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pd-upload-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const nlohmann::json full = {{"storage.endpoint", "http://127.0.0.1:9"}, {"storage.bucket", "pd-levels"},
                                 {"storage.accessKeyId", "AKIDEXAMPLE"}, {"storage.secretKey", "s3cr3t"},
                                 {"site.address", "http://127.0.0.1:8/"}, {"shortLink.user", "u"},
                                 {"shortLink.password", "p"}};
    auto configFrom = [&](const nlohmann::json& values) {
        std::ofstream(dir / "settings.json") << values.dump();
        platform::Settings settings(dir / "settings.json");
        return PDLevelUploader::configFromSettings(settings);
    };
    auto c = configFrom(full);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->storage.region, "us-east-1");
    EXPECT_EQ(c->siteAddress, "http://127.0.0.1:8");
    EXPECT_EQ(c->storage.secretAccessKey, "s3cr3t");
    for (const auto& [key, value] : full.items()) {
        auto without = full;
        without.erase(key);
        EXPECT_FALSE(configFrom(without)) << "without " << key;
    }
    auto badScheme = full;
    badScheme["storage.endpoint"] = "file:///tmp";
    EXPECT_FALSE(configFrom(badScheme));
    std::filesystem::remove_all(dir);
}
