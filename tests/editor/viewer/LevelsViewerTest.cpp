// The shared-level viewer against a local server that plays the storage
// service: links it refuses without a request, replies it cleans up after,
// the stored file played again without a request, the folder's limit, the
// download's progress and its cancel when the player leaves, and the
// solved-level reaction.
#include "EditorFixture.h"
#include "level/LevelPictures.h"

#include "editor/level/PDEditorLevel.h"
#include "editor/level/PDLevelFile.h"
#include "editor/viewer/PDLevelsViewer.h"
#include "frame/router/TargetScene.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestProcess.h"
#include "play/game/WhiteSplash.h"
#include "play/hud/HUDLevelNamePopup.h"
#include "play/hud/NextLevelButton.h"
#include "progress/catalogue/LevelPack.h"

#include <fstream>
#include <optional>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct LinkServer {
    testing_support::TestProcess process;
    std::string folder;
    std::string host;  // 127.0.0.1:port
};
LinkServer* s_server = nullptr;

// A level file as the editor writes it: line art, name, author, theme.
std::vector<std::uint8_t> levelBytes(const std::string& name, const std::string& author, std::int64_t theme)
{
    PDLevelFile::Contents contents;
    contents.filteredPng = PDLevelFile::encodePicture(leveltest::lineArt());
    contents.thumbnailPng = PDLevelFile::encodePicture(leveltest::lineArt(102, 77));
    contents.levelName = name;
    contents.authorName = author;
    contents.theme = theme;
    contents.date = platform::Date::now();
    return PDLevelFile::encode(contents).value();
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class LevelsViewerTest : public EditorTest {
protected:
    static void SetUpTestSuite()
    {
        s_server = new LinkServer();
        s_server->folder = testing_support::makeTempDir("pd3d-links");
        writeFile(fs::path(s_server->folder) / "harbour.pdlevel", levelBytes("Harbour", "Ana", 3));
        // Level data but no line art: a foreign or damaged file.
        PDLevelFile::Contents broken;
        broken.levelName = "Broken";
        writeFile(fs::path(s_server->folder) / "broken.pdlevel", PDLevelFile::encode(broken).value());
        const std::string script = std::string(PLANDREL_SOURCE_DIR) + "/tests/editor/viewer/level_link_server.py";
        if (!s_server->process.start({"python3", script, s_server->folder})) return;
        const std::string port = s_server->process.readLine(10s);
        if (!port.empty()) s_server->host = "127.0.0.1:" + port;
    }
    static void TearDownTestSuite()
    {
        if (s_server) fs::remove_all(s_server->folder);
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_FALSE(s_server->host.empty()) << "the level server did not start";
        LoadingScene::registerTargetScene(TargetScene::kEditor, [this](const LoadingScene::Parameters& p) {
            visits.push_back({TargetScene::kEditor, p});
            return engine::Scene::create();
        });
        setenv("PLANDREL_SHARING_TIMEOUT_SECONDS", "5", 1);
    }
    void TearDown() override
    {
        platform::HttpClient::shared().cancelAll();
        unsetenv("PLANDREL_SHARING_TIMEOUT_SECONDS");
        EditorTest::TearDown();
    }

    static std::string link(const std::string& path) { return "pd3dlevel://" + s_server->host + path; }
    fs::path folder() const { return documents / PDLevelsViewer::kDownloadFolder; }
    // Everything in the downloaded-levels folder, hidden files too.
    std::vector<std::string> stored() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // How many level requests the server has seen.
    int requests()
    {
        std::optional<platform::HttpResponse> reply;
        platform::HttpClient::Callbacks callbacks;
        callbacks.onFinished = [&](const platform::HttpResponse& r) { reply = r; };
        platform::HttpClient::shared().start(platform::HttpRequest::get("http://" + s_server->host + "/count"),
                                             callbacks);
        EXPECT_TRUE(runUntil([&] { return reply.has_value(); }, 10s));
        return reply && reply->isSuccess() ? std::stoi(reply->body) : -1;
    }

    PDLevelsViewerRef openLink(const std::string& url)
    {
        auto scene = PDLevelsViewer::scene();
        auto viewer = PDLevelsViewer::viewerOf(scene);
        viewer->setLevelURL(url);
        engine::Director::shared().runWithScene(scene);
        frames(2);
        return viewer;
    }

    static std::shared_ptr<PDEditorLevel> levelOf(const PDLevelsViewerRef& viewer)
    {
        auto container = viewer->getLevelContainer();
        if (!container || container->getChildren().empty()) return nullptr;
        return std::dynamic_pointer_cast<PDEditorLevel>(container->getChildren().front());
    }
    bool waitForLevel(const PDLevelsViewerRef& viewer)
    {
        return runUntil([&] { return levelOf(viewer) != nullptr; });
    }

    static std::shared_ptr<platform::AlertView> alert() { return platform::AlertCenter::shared().frontAlert(); }
    static bool downloadErrorShown()
    {
        auto a = alert();
        return a && a->title() == LocalizationHelper::localizeString("editor_download_error_title");
    }
    bool waitForDownloadError()
    {
        return runUntil([] { return downloadErrorShown(); }, 15s);
    }
};

} // namespace

TEST_F(LevelsViewerTest, ALinkIsDownloadedIntoTheFolderUnderItsNameAndPlayedInItsTheme)
{
    auto viewer = openLink(link("/levels/harbour.pdlevel"));
    EXPECT_TRUE(viewer->isDownloading());
    ASSERT_TRUE(waitForLevel(viewer));
    EXPECT_EQ(stored(), std::vector<std::string>{"harbour.pdlevel"}) << "nothing else left beside it";
    const auto bytes = platform::Files::readFile(folder() / "harbour.pdlevel").value();
    std::ifstream original(fs::path(s_server->folder) / "harbour.pdlevel", std::ios::binary);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(original), {}));

    auto level = levelOf(viewer);
    EXPECT_EQ(level->gameMode(), play::GameMode::Normal);
    EXPECT_EQ(level->plandrelGroups().size(), 1u);
    EXPECT_EQ(level->turnMarker(), nullptr);
    const auto& pack = progress::GameData::getLevelPacks().at(3);
    ASSERT_TRUE(level->finalImage());
    EXPECT_EQ(level->finalImage()->getColor(), pack->plandrelColor());
    auto background = viewer->getBackgroundsLayer()->getChildByTag<Background>(PDLevelsViewer::kBackgroundTag);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->backgroundImageFilename(), pack->background());
    EXPECT_FALSE(viewer->getBackgroundsLayer()->getChildByTag(PDLevelsViewer::kOldBackgroundTag));
    EXPECT_FLOAT_EQ(viewer->getLoadingPopup()->progress(), 1.0f);
    EXPECT_EQ(viewer->getDonePopup()->getLabel()->getString(), "Done!");
    EXPECT_TRUE(logged("Editor - Level downloaded"));
    EXPECT_EQ(requests(), 1);
}

TEST_F(LevelsViewerTest, OpeningTheLinkAgainPlaysTheStoredFileWithoutARequest)
{
    fs::create_directories(folder());
    writeFile(folder() / "harbour.pdlevel", levelBytes("Harbour", "Ana", 2));
    const int before = requests();
    auto viewer = openLink(link("/levels/harbour.pdlevel"));
    EXPECT_FALSE(viewer->isDownloading());
    auto popup = viewer->getLoadingPopup();
    EXPECT_EQ(popup->getLabel()->getString(), "Starting level...");
    EXPECT_FALSE(popup->getLoadingBar()->isVisible()) << "no bar without a transfer";
    ASSERT_TRUE(waitForLevel(viewer));
    EXPECT_EQ(requests(), before);
    EXPECT_TRUE(logged("Editor - Level downloaded")) << "counted for a stored level too";
}

TEST_F(LevelsViewerTest, AFullFolderRefusesANewLinkAndOneFreePlaceTakesIt)
{
    fs::create_directories(folder());
    auto fill = [&](int count) {
        for (int i = 0; i < count; ++i) std::ofstream(folder() / ("level-" + std::to_string(i) + ".pdlevel")) << "x";
    };
    fill(progress::GameData::kMaxDownloadedLevels);
    const int before = requests();
    openLink(link("/levels/harbour.pdlevel"));
    auto a = alert();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->title(), "No room left");
    EXPECT_NE(a->message().find(std::to_string(progress::GameData::kMaxDownloadedLevels)), std::string::npos)
        << a->message();
    EXPECT_EQ(requests(), before);
    EXPECT_FALSE(fs::exists(folder() / "harbour.pdlevel"));
    // Its one button leads to the main menu.
    EXPECT_TRUE(platform::AlertCenter::shared().pressAlertButton(0));
    settle();
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits.back().target, TargetScene::kMainMenu);

    fs::remove(folder() / "level-0.pdlevel");
    visits.clear();
    auto viewer = openLink(link("/levels/harbour.pdlevel"));
    ASSERT_TRUE(waitForLevel(viewer));
    EXPECT_EQ(progress::GameData::getNumberOfDownloadedLevels(), progress::GameData::kMaxDownloadedLevels);
}

TEST_F(LevelsViewerTest, LinksThatNameNoPlainLevelFileAreRefusedWithoutARequest)
{
    const std::string host = s_server->host;
    const char* const kLinks[] = {
        "http://HOST/levels/harbour.pdlevel",             // another scheme
        "file:///etc/harbour.pdlevel",                    // a local file
        "PD3DLEVEL://HOST/levels/harbour.pdlevel",        // not the scheme as written
        "pd3dlevel://user:secret@HOST/levels/harbour.pdlevel",  // user info
        "pd3dlevel://evil.example@HOST/levels/harbour.pdlevel",
        "pd3dlevel://HOST/levels/..",                     // a folder, not a file
        "pd3dlevel://HOST/levels/%2E%2E%2Fescape.pdlevel",  // "../" once decoded
        "pd3dlevel://HOST/levels/sub%2Fharbour.pdlevel",  // a slash once decoded
        "pd3dlevel://HOST/levels/harbour.txt",            // no ".pdlevel"
        "pd3dlevel://HOST/levels/harbour.PDLEVEL",
        "pd3dlevel://HOST/levels/.pdlevel",               // hidden, no name
        "pd3dlevel://HOST/levels/.harbour.pdlevel",
        "pd3dlevel://HOST/levels/har bour.pdlevel",       // a space
        "pd3dlevel://HOST/levels/har%20bour.pdlevel",
        "pd3dlevel://HOST/levels/harbour%00.pdlevel",
        "pd3dlevel:///harbour.pdlevel",                   // no host
    };
    for (std::string url : kLinks) {
        if (auto at = url.find("HOST"); at != std::string::npos) url.replace(at, 4, host);
        SCOPED_TRACE(url);
        platform::AlertCenter::shared().reset();
        const int before = requests();
        auto viewer = openLink(url);
        EXPECT_TRUE(downloadErrorShown());
        EXPECT_FALSE(viewer->isDownloading());
        frames(5);
        EXPECT_EQ(requests(), before);
        EXPECT_TRUE(stored().empty());
        EXPECT_FALSE(fs::exists(documents / "escape.pdlevel"));
    }
}

TEST_F(LevelsViewerTest, RepliesThatAreNoLevelLeaveNothingBehind)
{
    struct Case {
        const char* path;
        const char* what;
    };
    for (const Case& c : {Case{"/html/harbour.pdlevel", "an HTML page with status 200"},
                          Case{"/truncated/harbour.pdlevel", "a body cut short"},
                          Case{"/status/404/harbour.pdlevel", "not found"},
                          Case{"/status/500/harbour.pdlevel", "a server error"},
                          Case{"/status/302/harbour.pdlevel", "a redirect, never followed"},
                          Case{"/levels/broken.pdlevel", "a level file without its line art"},
                          Case{"/levels/missing.pdlevel", "nothing there"}}) {
        SCOPED_TRACE(c.what);
        platform::AlertCenter::shared().reset();
        const int before = requests();
        auto viewer = openLink(link(c.path));
        ASSERT_TRUE(waitForDownloadError());
        EXPECT_EQ(requests(), before + 1);
        EXPECT_TRUE(stored().empty()) << stored().front();
        EXPECT_FALSE(viewer->getLevelContainer()->getChildren().size());
    }
}

TEST_F(LevelsViewerTest, AStoredFileThatDoesNotReadIsRemovedAndTheLinkWorksAgain)
{
    fs::create_directories(folder());
    std::ofstream(folder() / "harbour.pdlevel") << "<html>not a level</html>";
    const int before = requests();
    openLink(link("/levels/harbour.pdlevel"));
    ASSERT_TRUE(waitForDownloadError());
    EXPECT_EQ(requests(), before);
    EXPECT_TRUE(stored().empty());

    platform::AlertCenter::shared().reset();
    auto viewer = openLink(link("/levels/harbour.pdlevel"));
    ASSERT_TRUE(waitForLevel(viewer));
    EXPECT_EQ(requests(), before + 1);
}

TEST_F(LevelsViewerTest, TheDownloadShowsItsProgressAndLeavingCancelsIt)
{
    auto viewer = openLink(link("/slow/harbour.pdlevel"));
    auto popup = viewer->getLoadingPopup();
    EXPECT_EQ(popup->getLabel()->getString(), "Downloading...");
    EXPECT_TRUE(popup->getLoadingBar()->isVisible());
    std::vector<float> seen;
    ASSERT_TRUE(runUntil([&] {
        const float p = popup->progress();
        if (seen.empty() || seen.back() != p) seen.push_back(p);
        return p > 0.3f;
    }, 10s));
    EXPECT_LT(seen.back(), 1.0f);
    EXPECT_GE(seen.size(), 3u) << "the bar moves in steps as bytes arrive";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The partial file is hidden and never counted as a level while it grows.
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored().front().front(), '.');
    EXPECT_EQ(progress::GameData::getNumberOfDownloadedLevels(), 0);

    // Back to the main menu before it ends.
    auto menu = viewer->getChildByTag(PDLevelsViewer::kMenuTag);
    tapNode(menu->getChildByTag(PDLevelsViewer::kBackToMenuTag));
    settle();
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits.back().target, TargetScene::kMainMenu);
    EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 0u);
    // Whatever the server still sends goes nowhere.
    std::this_thread::sleep_for(2s);
    frames(10);
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(platform::AlertCenter::shared().isShowing());
}

TEST_F(LevelsViewerTest, LeavingRefreshesTheCataloguesDownloadedLevels)
{
    auto viewer = openLink(link("/levels/harbour.pdlevel"));
    ASSERT_TRUE(waitForLevel(viewer));
    viewer->menuButtonClicked();
    settle();
    std::shared_ptr<progress::LevelPack> downloaded;
    for (const auto& pack : progress::GameData::getLevelPacks())
        if (pack && pack->levelPackID() == progress::LevelPack::DownloadedLevelsPackID) downloaded = pack;
    ASSERT_TRUE(downloaded);
    ASSERT_TRUE(downloaded->levels());
    EXPECT_EQ(*downloaded->levels(), std::vector<std::string>{(folder() / "harbour.pdlevel").string()});
}

TEST_F(LevelsViewerTest, SolvingShowsTheNameThenOffersTheEditorAndCountsTheDownload)
{
    struct Case {
        const char* name;
        const char* author;
        const char* text;
    };
    int count = 0;
    for (const Case& c : {Case{"Harbour", "Ana", "Harbour (by: Ana)"}, Case{"Harbour", "", "Harbour"},
                          Case{"", "Ana", ""}}) {
        SCOPED_TRACE(c.text);
        fs::create_directories(folder());
        writeFile(folder() / "named.pdlevel", levelBytes(c.name, c.author, 99));
        visits.clear();
        auto viewer = openLink(link("/levels/named.pdlevel"));
        ASSERT_TRUE(waitForLevel(viewer));
        // A theme past the catalogue plays in pack 1's colours.
        EXPECT_EQ(levelOf(viewer)->finalImage()->getColor(), progress::GameData::getLevelPacks().at(1)->plandrelColor());
        auto popup = viewer->getChildByTag<play::HUDLevelNamePopup>(PDLevelsViewer::kNamePopupTag);
        auto label = popup->getChildByTag<engine::LabelBMFont>(play::HUDLevelNamePopup::kLabelTag);
        const float hiddenY = popup->getPositionY();
        auto menu = viewer->getChildByTag(PDLevelsViewer::kMenuTag);
        auto button = menu->getChildByTag<play::NextLevelButton>(PDLevelsViewer::kEditorButtonTag);
        const float buttonY = button->getPositionY();
        EXPECT_LT(buttonY, 0) << "below the screen until shown";

        platform::NotificationCenter::shared().postNotification(PDLevelsViewer::kSplashNotification);
        EXPECT_EQ(progress::GameData::getGameState()->numberOfLevelsDownloaded(), ++count);
        auto splash = viewer->getChildByTag<play::WhiteSplash>(PDLevelsViewer::kSplashTag);
        frames(5);
        EXPECT_GT(splash->getOpacity(), 0) << "the flash";
        frames(60);  // 1.1 s: neither has moved yet
        EXPECT_FLOAT_EQ(popup->getPositionY(), hiddenY);
        EXPECT_FLOAT_EQ(button->getPositionY(), buttonY);
        frames(60);
        EXPECT_GT(popup->getPositionY(), hiddenY) << "the name rises after 1.5 s";
        EXPECT_FLOAT_EQ(button->getPositionY(), buttonY);
        EXPECT_EQ(label ? label->getString() : std::string(), c.text);
        frames(120);
        EXPECT_GT(button->getPositionY(), buttonY) << "the editor button rises after 3 s";
        frames(60);
        tapNode(button);
        settle();
        ASSERT_FALSE(visits.empty());
        EXPECT_EQ(visits.back().target, TargetScene::kEditor);
        EXPECT_FALSE(visits.back().parameters.levelPath) << "a new level";
        fs::remove_all(folder());
    }
}

TEST_F(LevelsViewerTest, AStalledOrOversizedReplyIsCutOffWithNothingKept)
{
    // The slow reply takes longer than a second.
    setenv("PLANDREL_SHARING_TIMEOUT_SECONDS", "1", 1);
    auto viewer = openLink(link("/slow/harbour.pdlevel"));
    ASSERT_TRUE(waitForDownloadError());
    EXPECT_TRUE(stored().empty());

    setenv("PLANDREL_SHARING_TIMEOUT_SECONDS", "20", 1);
    platform::AlertCenter::shared().reset();
    const fs::path big = fs::path(s_server->folder) / "big.pdlevel";
    writeFile(big, std::vector<std::uint8_t>(PDLevelsViewer::kMaxLevelBytes + 1, 'x'));
    viewer = openLink(link("/levels/big.pdlevel"));
    ASSERT_TRUE(waitForDownloadError());
    fs::remove(big);
    EXPECT_TRUE(stored().empty());
}

TEST_F(LevelsViewerTest, PartialFilesOfAnEarlierRunAreSweptWhenADownloadStarts)
{
    fs::create_directories(folder());
    // Left by a game killed mid-download (the client's own scrap and a whole one not yet checked).
    std::ofstream(folder() / ".old.pdlevel.download") << "half";
    std::ofstream(folder() / ".old.pdlevel.download.part-a1B2c3") << "half";
    std::ofstream(folder() / "kept.pdlevel") << "a level of the player's";
    auto viewer = openLink(link("/levels/harbour.pdlevel"));
    ASSERT_TRUE(waitForLevel(viewer));
    EXPECT_EQ(stored(), (std::vector<std::string>{"harbour.pdlevel", "kept.pdlevel"}));
}
