// The upload step inside the editor, against the storage stand-in (default
// mode, so the public object can be read back anonymously) and the short-link
// stand-in, with the settings given the way a player's machine gives them.
#include "EditorFixture.h"

#include "editor/level/PDLevelFile.h"
#include "editor/sharing/PDEditorStepSharing.h"
#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorLoadingPopup.h"
#include "platform/data/Settings.h"
#include "platform/data/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/StorageServer.h"

#include <cstdlib>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr const char* kUser = "pdshare";
constexpr const char* kPassword = "Sh0rtLink9";

struct Servers {
    testing_support::StorageServer storage;
    testing_support::TestProcess links;
    std::string site;
    std::string failure;
};
Servers* s_servers = nullptr;

const char* const kSettingNames[] = {"PLANDREL_STORAGE_ENDPOINT",      "PLANDREL_STORAGE_BUCKET",
                                     "PLANDREL_STORAGE_ACCESS_KEY_ID", "PLANDREL_STORAGE_SECRET_KEY",
                                     "PLANDREL_SITE_ADDRESS",          "PLANDREL_SHORT_LINK_USER",
                                     "PLANDREL_SHORT_LINK_PASSWORD",   "PLANDREL_SHARING_TIMEOUT_SECONDS"};

class SharingStepTest : public EditorTest {
protected:
    static void SetUpTestSuite()
    {
        s_servers = new Servers();
        if (!testing_support::onPath("moto_server")) return;
        s_servers->storage.start(false);
        s_servers->storage.prepare(false);
        const std::string script = std::string(PLANDREL_SOURCE_DIR) + "/scripts/sharing/shortlink_standin.py";
        if (!s_servers->links.start({"python3", script, kUser, kPassword})) return;
        const auto port = s_servers->links.readLine(10s);
        if (!port.empty()) s_servers->site = "http://127.0.0.1:" + port;
    }
    static void TearDownTestSuite()
    {
        delete s_servers;
        s_servers = nullptr;
    }

    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(testing_support::onPath("moto_server")) << "moto_server is not on the PATH";
        ASSERT_TRUE(s_servers->storage.failure.empty()) << s_servers->storage.failure;
        ASSERT_FALSE(s_servers->site.empty()) << "the short-link stand-in did not start";
        platform::UserDefaults::standard().reload();
        configure("");
    }
    void TearDown() override
    {
        for (const char* name : kSettingNames) unsetenv(name);
        EditorTest::TearDown();
    }

    // The settings of a complete installation; the scenario picks the
    // short-link service's answer.
    static void configure(const std::string& scenario)
    {
        setenv("PLANDREL_STORAGE_ENDPOINT", s_servers->storage.endpoint.c_str(), 1);
        setenv("PLANDREL_STORAGE_BUCKET", testing_support::kBucket, 1);
        setenv("PLANDREL_STORAGE_ACCESS_KEY_ID", "AKIAIOSFODNN7EXAMPLE", 1);
        setenv("PLANDREL_STORAGE_SECRET_KEY", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", 1);
        setenv("PLANDREL_SITE_ADDRESS", (s_servers->site + (scenario.empty() ? "" : "/" + scenario)).c_str(), 1);
        setenv("PLANDREL_SHORT_LINK_USER", kUser, 1);
        setenv("PLANDREL_SHORT_LINK_PASSWORD", kPassword, 1);
        setenv("PLANDREL_SHARING_TIMEOUT_SECONDS", "1", 1);
    }

    // A saved level 3 in the player's folder, opened in the editor.
    PDEditorRef openWithSavedLevel()
    {
        PDLevelFile::SaveRequest request;
        request.levelName = "Stored name";
        request.authorName = "Stored author";
        request.originalImage = engine::Image(64, 48);
        request.canvasImage = engine::Image(80, 60);
        request.theme = 2;
        request.date = platform::Date::now();
        const auto folder = PDLevelFile::savedLevelsFolder();
        int number = 0;
        while (number < 3) number = PDLevelFile::saveLevel(folder, request);
        m_savedPath = folder / PDLevelFile::fileNameForLevel(number);
        m_savedBytes = platform::Files::readFile(m_savedPath).value();
        auto e = open();
        e->setCurrentLevelDataFileID(number);
        e->setLevelName("Shared name", "Shared author");
        return e;
    }

    std::shared_ptr<PDEditorStepSharing> sharingStep(const PDEditorRef& e) const
    {
        return std::dynamic_pointer_cast<PDEditorStepSharing>(
            e->getStepsManager()->getStepWithTag(PDEditorStepsManager::kSharing));
    }

    static bool uploadErrorShown()
    {
        auto alert = platform::AlertCenter::shared().frontAlert();
        return alert && alert->title() == LocalizationHelper::localizeString("editor_upload_error_title");
    }

    std::filesystem::path m_savedPath;
    std::vector<std::uint8_t> m_savedBytes;
};

} // namespace

TEST_F(SharingStepTest, SavedLevelIsPublishedWithoutItsPhotoAndTheLinkReachesTheEditor)
{
    auto e = openWithSavedLevel();
    auto manager = e->getStepsManager();
    auto step = sharingStep(e);
    ASSERT_TRUE(step);
    manager->showStepWithTag(PDEditorStepsManager::kSharing);
    settle();
    ASSERT_TRUE(runUntil([&] { return !e->getLevelSharingLink().empty() || uploadErrorShown(); }));
    ASSERT_FALSE(uploadErrorShown());
    EXPECT_EQ(e->getLevelSharingLink().rfind(s_servers->site + "/", 0), 0u) << e->getLevelSharingLink();
    constexpr int kFadeFrames = 40;  // past the popups' fades, well before the move on
    frames(kFadeFrames);
    EXPECT_FALSE(step->getLoadingPopup()->isVisible());
    EXPECT_FLOAT_EQ(step->getLoadingPopup()->progress(), 1.0f);
    EXPECT_TRUE(step->getDonePopup()->isVisible());
    EXPECT_EQ(manager->getCurrentStepTag(), PDEditorStepsManager::kSharing);

    // The social step follows once the done popup has been read.
    frames(int(0.5f * PDEditorStepSharing::kNextStepShare * 60) - kFadeFrames + 90);
    EXPECT_EQ(manager->getCurrentStepTag(), PDEditorStepsManager::kSharingSocial);

    // The public object: the level without the photo, under the names the author confirmed.
    platform::HttpClient client(platform::MainQueue::shared());
    std::optional<platform::HttpResponse> reply;
    platform::HttpClient::Callbacks callbacks;
    callbacks.onFinished = [&](const platform::HttpResponse& r) { reply = r; };
    auto asked = std::string();
    const std::string editorId = platform::UserDefaults::standard().getString(PDEditorStepSharing::kEditorUUIDKey);
    ASSERT_EQ(editorId.size(), 36u);
    client.start(platform::HttpRequest::get(s_servers->site + "/last"), callbacks);
    ASSERT_TRUE(runUntil([&] { return reply.has_value(); }));
    const std::string prefix = "?level=pd3dlevel://";
    const auto at = reply->body.find(prefix);
    ASSERT_NE(at, std::string::npos) << reply->body;
    const std::string objectUrl = "http://" + reply->body.substr(at + prefix.size());
    EXPECT_NE(objectUrl.find("/pd-levels/uploaded-levels/" + editorId + "/level-"), std::string::npos) << objectUrl;
    reply.reset();
    client.start(platform::HttpRequest::get(objectUrl), callbacks);
    ASSERT_TRUE(runUntil([&] { return reply.has_value(); }));
    ASSERT_EQ(reply->status, 200) << objectUrl;
    auto level = PDLevelFile::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(reply->body.data()), reply->body.size()),
        PDLevelFile::kFullRead, PDLevelFile::kFiltered | PDLevelFile::kThumbnail | PDLevelFile::kLevelData);
    ASSERT_TRUE(level) << level.error();
    EXPECT_FALSE(level.value().originalPng.has_value());
    EXPECT_EQ(level.value().levelName, "Shared name");
    EXPECT_EQ(level.value().authorName, "Shared author");
    EXPECT_EQ(level.value().theme, 2);
    // The saved file itself is left as it was.
    EXPECT_EQ(platform::Files::readFile(m_savedPath).value(), m_savedBytes);
}

TEST_F(SharingStepTest, EveryFailureEndsInTheUploadErrorAndBackToTheActions)
{
    struct Case {
        const char* name;
        std::string scenario;
        const char* unset = nullptr;
    };
    const Case cases[] = {
        {"no storage secret", "", "PLANDREL_STORAGE_SECRET_KEY"},
        {"no short-link account", "", "PLANDREL_SHORT_LINK_PASSWORD"},
        {"short link too short", "tooshort"},
        {"reply without the link", "nokey"},
        {"reply not JSON", "notjson"},
        {"status 500", "error500"},
        {"service stalls", "stall"},
    };
    auto e = openWithSavedLevel();
    auto manager = e->getStepsManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.scenario);
        if (c.unset) unsetenv(c.unset);
        manager->showStepWithTag(PDEditorStepsManager::kSharing);
        settle();
        ASSERT_TRUE(runUntil([&] { return uploadErrorShown(); }));
        EXPECT_TRUE(e->getLevelSharingLink().empty());
        frames(40);
        EXPECT_FALSE(sharingStep(e)->getLoadingPopup()->isVisible());
        EXPECT_TRUE(platform::AlertCenter::shared().pressAlertButton(0));
        settle();
        EXPECT_EQ(manager->getCurrentStepTag(), PDEditorStepsManager::kActionSelection);
        EXPECT_EQ(platform::Files::readFile(m_savedPath).value(), m_savedBytes);
    }
}

TEST_F(SharingStepTest, LeavingTheEditorCancelsTheUpload)
{
    configure("stall");
    setenv("PLANDREL_SHARING_TIMEOUT_SECONDS", "30", 1);
    auto e = openWithSavedLevel();
    e->getStepsManager()->showStepWithTag(PDEditorStepsManager::kSharing);
    ASSERT_TRUE(runUntil([&] { return platform::HttpClient::shared().pendingCount() > 0; }));
    engine::Director::shared().replaceSceneWithoutTransition(engine::Scene::create());
    frames(10);
    EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
    frames(60);
    EXPECT_FALSE(platform::AlertCenter::shared().isShowing());
}
