// The real program, headless, driven by a script of taps: from the main menu
// to a level and back, and the recommendation mail, with the game state
// saved on the way.
#include "MenusFixture.h"
#include "fakes/ScriptedRun.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

class MenuRobot : public MenusTest {
protected:
    void SetUp() override
    {
        MenusTest::SetUp();
        writeCatalogue();
    }

    // The program reads its catalogue from the bundle.
    void writeCatalogue()
    {
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>packs</key><array>";
        for (int i = 0; i < kNormalPacks + 2; ++i) {
            std::string n = std::to_string(i);
            int id = i == kSavedPosition ? 999 : i == kDownloadedPosition ? 998 : i + 1;
            plist += "<dict><key>id</key><integer>" + std::to_string(id) + "</integer><key>title</key><string>Pack " + n +
                     "</string><key>thumbnail</key><string>thumb_" + n + "</string><key>card</key><string>card_" + n +
                     "</string><key>icon</key><string>icon_" + n +
                     "</string><key>card_background</key><string>pack_background_a</string><key>levels</key><array>";
            if (id < 998)
                for (int l = 0; l < kLevelsPerPack; ++l) plist += "<string>level_" + n + "_" + std::to_string(l) + "</string>";
            plist += "</array></dict>";
        }
        plist += "</array></dict></plist>\n";
        writeText("LevelsPacks.plist", plist);
    }

    // Runs the program on the script; returns the dumps, one a line of output.
    std::vector<nlohmann::json> run(const std::string& script) { return run(script, bundle); }
    std::vector<nlohmann::json> run(const std::string& script, const std::filesystem::path& bundleFolder)
    {
        return fakes::runScript(root, "--device tablet --bundle " + bundleFolder.string() + " --data-dir " + documents.string(),
                                script);
    }

    static std::string outline(const nlohmann::json& node, int depth = 0)
    {
        std::string text = std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.value("class", "?") + "\n";
        if (depth < 2 && node.contains("children"))
            for (const auto& c : node["children"]) text += outline(c, depth + 1);
        return text;
    }
    static std::string screenOf(const nlohmann::json& dump)
    {
        for (const auto& c : dump["root"]["children"]) return c.value("class", "");
        return "";
    }
};

TEST_F(MenuRobot, TapsFromTheMainMenuToALevelAndBack)
{
    // Points: top-left origin. Play (512, 420) -> (512, 348); pack 1's thumbnail,
    // third place on page 1 (602, 519) -> (602, 249); the card's play button
    // (737, 194) -> (737, 574); level 1 (162, 570) -> (162, 198).
    std::string everyFrame;
    for (int i = 0; i < 45; ++i) everyFrame += "wait 1\ndump\n";
    auto dumps = run("wait 100\n"
                     "dump\n"
                     "tap 512 348\n"
                     "wait 100\n"
                     "dump\n"
                     "down 0 700 600\nmove 0 600 600\nmove 0 450 600\nmove 0 300 600\nup 0 300 600\n"
                     "wait 60\n"
                     "dump\n"
                     "tap 80 398\n"
                     "wait 60\n"
                     "dump\n"
                     "tap 602 249\n"
                     // The card's pictures load on a worker in wall time, while
                     // headless frames take microseconds: plenty of frames.
                     "wait 500000\n"
                     "dump\n"
                     "tap 737 574\n"
                     "wait 100\n"
                     "dump\n"
                     "tap 162 198\n" +
                     everyFrame + "quit\n");
    ASSERT_EQ(dumps.size(), 6u + 45u);
    EXPECT_EQ(screenOf(dumps[0]), "PDMainMenuScene");
    EXPECT_EQ(screenOf(dumps[1]), "PDLevelpackSelectionScene");
    auto page = [&](const nlohmann::json& d) { return fakes::findInDump(d["root"], "PDLevelpackSelectionScene")->at("state")["currentPage"].get<int>(); };
    EXPECT_EQ(page(dumps[1]), 1);
    EXPECT_EQ(page(dumps[2]), 2);
    EXPECT_EQ(page(dumps[3]), 1);
    auto* card = fakes::findInDump(dumps[4]["root"], "PDLevelpackCard");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->at("state")["imagesLoaded"], 2);
    EXPECT_EQ(screenOf(dumps[5]), "LevelSelection");
    // The game screen belongs to another part of the program; the router was asked for it.
    const nlohmann::json* router = nullptr;
    for (std::size_t i = 6; i < dumps.size() && !router; ++i) router = fakes::findInDump(dumps[i]["root"], "LoadingScene");
    ASSERT_TRUE(router) << outline(dumps.back()["root"]);
    EXPECT_EQ(router->at("state")["targetScene"], 6);
    EXPECT_EQ(router->at("state")["levelPackID"], 1);
    EXPECT_EQ(router->at("state")["levelID"], 1);
    // Every change of screen saved the game state.
    EXPECT_TRUE(std::filesystem::exists(documents / progress::GameStateFile::kFileName));
}

TEST_F(MenuRobot, RecommendingWritesTheMailAndTheTrophyIsSaved)
{
    // The share button rises from below the bottom edge at the right.
    std::string everyFrame;
    for (int i = 0; i < 45; ++i) everyFrame += "wait 1\ndump\n";
    auto dumps = run("wait 100\n"
                     "tap 512 348\n"
                     "wait 200\n"
                     "tap 907 736\n"
                     "wait 2\n"
                     "dump\n"
                     "alert 2\n"
                     "wait 2\n"
                     "tap 30 30\n"
                     "wait 100\n"
                     "dump\n"
                     "quit\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(dumps[0]["alerts"].size(), 1u) << dumps[0]["alerts"].dump();
    EXPECT_EQ(dumps[0]["alerts"][0]["buttons"], nlohmann::json({"Cancel", "Gift", "Recommend"}));
    EXPECT_EQ(screenOf(dumps[1]), "PDMainMenuScene");
    std::vector<std::filesystem::path> mails;
    for (const auto& e : std::filesystem::directory_iterator(documents / "outbox"))
        if (e.is_regular_file()) mails.push_back(e.path());
    EXPECT_EQ(mails.size(), 1u);
    auto saved = progress::GameStateFile::unarchive(platform::Files::readFile(documents / progress::GameStateFile::kFileName).value());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved.value()->isTrophyUnlocked(13));
}

TEST_F(MenuRobot, TheShippedGameOpensALevelFromTheMainMenu)
{
    // The shipped bundle and catalogue: the tutorial pack stands third on page 1.
    auto dumps = run("wait 100\n"
                     "tap 512 348\n"
                     "wait 100\n"
                     "tap 602 249\n"
                     "wait 500000\n"
                     "tap 737 574\n"
                     "wait 100\n"
                     "dump\n"
                     "tap 162 198\n"
                     "wait 200\n"
                     "wait 500000\n"
                     "dump\n"
                     "quit\n",
                     PLANDREL_BUNDLE_DIR);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(screenOf(dumps[0]), "LevelSelection") << outline(dumps[0]["root"]);
    EXPECT_EQ(screenOf(dumps[1]), "Game") << outline(dumps[1]["root"]);
}
