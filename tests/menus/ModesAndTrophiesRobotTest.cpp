// The real program, headless, with the shipped bundle, played step by step
// through its standard input: the game modes chosen by their cards (and the
// choice kept and sent to the cloud folder), the trophy room's entrance,
// arrows and swipes, and both screens rebuilt when another installation's
// data arrives in the shared cloud folder.
#include "MenusFixture.h"
#include "fakes/ScriptedRun.h"

#include "platform/services/CloudKeyValueStore.h"
#include "progress/cloud/PDCloudGameModesHandler.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/cloud/PDCloudTrophiesHandler.h"
#include "progress/state/GameState.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// Tablet window points, top-left origin.
constexpr float kHeight = 768;
// The fixed points below fit the 1024 by 768 tablet window only. On other devices a tap is worked
// out from a dump with tapOn.
constexpr int kBack[] = {60, 30};
constexpr int kCardY = 384;
constexpr int kCardX[] = {208, 512, 816};  // Normal, Advanced, Pro
constexpr int kNextArrow[] = {940, 398};
constexpr int kPreviousArrow[] = {80, 398};
constexpr float kWidth = 1024;

// One running game fed a command at a time; each dump is read back as it comes.
class LiveGame {
public:
    // The command's output goes to a file while its input is the pipe. The body reads m_output
    // because the parameter has been moved from by then.
    LiveGame(const std::string& command, std::filesystem::path output) : m_output(std::move(output))
    {
        m_in = ::popen((command + " > " + m_output.string()).c_str(), "w");
    }
    ~LiveGame()
    {
        // pclose closes the pipe and waits for the program to end, so a test that stops early
        // leaves no game running. After quit the pointer is null and nothing is closed twice.
        if (m_in) ::pclose(m_in);
    }
    bool running() const { return m_in != nullptr; }
    // Takes whole lines, each with its line break. It needs an open pipe, so nothing may be sent
    // after quit.
    void send(const std::string& lines)
    {
        std::fputs(lines.c_str(), m_in);
        // Without the flush the commands could stay in this process's buffer, and the game would
        // wait for them while dump waits for the game.
        std::fflush(m_in);
    }
    // Asks for a dump and reads the output file again every 5 ms until one more has appeared.
    // After 60 s it records a failure and returns an empty object.
    nlohmann::json dump()
    {
        send("dump\n");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(m_output);
            std::vector<std::string> lines;
            // Other output may stand between the dumps, so only lines that begin and end with a
            // brace are counted.
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line[0] == '{' && line.back() == '}') lines.push_back(line);
            // m_dumps is the number of dumps already handed out. With 2 read before, a third line
            // has to appear, and lines[2] is the answer to this request.
            if (lines.size() > m_dumps) return nlohmann::json::parse(lines[m_dumps++]);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no dump from the game";
        return nlohmann::json::object();
    }
    // Returns the status from pclose, which is 0 only when the program ended normally with exit
    // code 0. Files the game writes can be read for certain after this.
    int quit()
    {
        send("quit\n");
        int status = ::pclose(m_in);
        m_in = nullptr;
        return status;
    }

private:
    std::filesystem::path m_output;
    FILE* m_in = nullptr;
    std::size_t m_dumps = 0;
};

// Adds a node before its children, so the result has the order of the tree. The pointers lead into
// the dump and hold only as long as it lives.
void findAll(const nlohmann::json& node, const std::string& cls, std::vector<const nlohmann::json*>& out)
{
    if (node.value("class", "") == cls) out.push_back(&node);
    if (node.contains("children"))
        for (const auto& c : node["children"]) findAll(c, cls, out);
}
// Looks at direct children only and gives null if none has the tag. A child without a tag counts
// as -1.
const nlohmann::json* childByTag(const nlohmann::json& node, int tag)
{
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (c.value("tag", -1) == tag) return &c;
    return nullptr;
}
// The window box of a dumped node (engine points, origin bottom-left).
struct Box {
    float minX, minY, maxX, maxY;
};
// Puts the corners (0, 0) and (width, height) through the node's world matrix, which is stored
// column by column: elements 12 and 13 are the shift. Two opposite corners are enough for nodes
// that are moved, scaled, mirrored or turned by a right angle.
Box boxOf(const nlohmann::json& node)
{
    const auto& w = node["world"];
    const float sw = node["size"][0].get<float>(), sh = node["size"][1].get<float>();
    float xs[2], ys[2];
    for (int i = 0; i < 2; ++i) {
        const float px = i ? sw : 0, py = i ? sh : 0;
        xs[i] = w[0].get<float>() * px + w[4].get<float>() * py + w[12].get<float>();
        ys[i] = w[1].get<float>() * px + w[5].get<float>() * py + w[13].get<float>();
    }
    // A mirrored node has its second corner to the left of or below the first, so the smaller
    // value is picked for each axis.
    return {std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]), std::max(ys[0], ys[1])};
}
// Every visible text with its box.
void texts(const nlohmann::json& node, std::vector<std::pair<std::string, Box>>& out, bool visible = true)
{
    // Visibility is handed down: a hidden or fully transparent node takes its whole subtree out,
    // whatever the children say about themselves.
    visible = visible && node.value("visible", true) && node.value("opacity", 255) > 0;
    if (!visible) return;
    if (node.contains("text") && !node["text"].get<std::string>().empty()) out.push_back({node["text"], boxOf(node)});
    if (node.contains("children"))
        for (const auto& c : node["children"]) texts(c, out, visible);
}
// The class of the first child of the root, or an empty string when there is none. While the
// router stands between two screens it is not the name of either.
std::string screenOf(const nlohmann::json& dump)
{
    for (const auto& c : dump["root"]["children"]) return c.value("class", "");
    return "";
}
std::string tapAt(const int (&p)[2]) { return "tap " + std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n"; }
std::string tapAt(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
// A finger put down, moved in four equal steps with a frame between them, and lifted. From 800 to
// 400 the moves go to 700, 600, 500 and 400.
std::string swipeScript(int fromX, int toX, int y = 500)
{
    std::string s = "down 0 " + std::to_string(fromX) + " " + std::to_string(y) + "\nwait 1\n";
    // Multiplying before dividing keeps the last step exact: from 500 to 350 the moves are 463,
    // 425, 388 and 350.
    for (int i = 1; i <= 4; ++i) s += "move 0 " + std::to_string(fromX + (toX - fromX) * i / 4) + " " + std::to_string(y) + "\nwait 1\n";
    return s + "up 0 " + std::to_string(toX) + " " + std::to_string(y) + "\n";
}

} // namespace

// Prepares and saves a game state in this process and then lets the program run in another one.
// The two share no memory, only the data folder, the cloud folder, the command pipe and the output
// file, so a check rests on a dump or on a file.
class ModesAndTrophiesRobot : public MenusTest {
public:
    // Where a node of class `cls` is tapped, in window points from the top-left.
    static std::string tapOn(const nlohmann::json& dump, const std::string& cls, float windowHeight)
    {
        const auto* node = fakes::findInDump(dump["root"], cls);
        if (!node) {
            ADD_FAILURE() << "no " << cls << " on " << screenOf(dump);
            return "";
        }
        // Dumped boxes count y from the bottom and the script counts it from the top. In a window
        // 768 high, a box from 100 to 140 has its centre at 120 and is tapped at 648.
        const Box b = boxOf(*node);
        return tapAt(static_cast<int>((b.minX + b.maxX) / 2), static_cast<int>(windowHeight - (b.minY + b.maxY) / 2));
    }

protected:
protected:
    // A dump once the node of class `cls` has come to rest: pictures load in
    // wall time on workers and a screen's entrance may wait for them.
    static nlohmann::json settled(LiveGame& game, const std::string& cls, float windowHeight)
    {
        // Holds the tap of the previous round. Two equal taps in a row, 30 frames apart, mean that
        // the node is at rest to the whole point.
        std::string last;
        for (int i = 0; i < 300; ++i) {
            game.send("wait 30\n");
            auto d = game.dump();
            // A node that is not there gives an empty string, which also clears the memory, so it
            // must be seen twice again after it has gone and come back.
            const std::string at = fakes::findInDump(d["root"], cls) ? tapOn(d, cls, windowHeight) : "";
            if (!at.empty() && at == last) return d;
            last = at;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << cls << " never came to rest";
        return nlohmann::json::object();
    }

    void SetUp() override
    {
        // The base comes first because it creates the folders and the recorders. The catalogue and
        // the state it installs are replaced just below.
        MenusTest::SetUp();
        // The shipped catalogue, as the program reads it.
        platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
        // The saved state must be built on the packs the program itself will load, not on the
        // fixture's small catalogue.
        progress::GameData::initLevelPacks();
        progress::GameData::setGameState(progress::GameState::defaultGameState(progress::GameData::getLevelPacks()));
        state()->setUseCloudSync(true);
        state()->setAskedToUseCloud(true);
        // The pack screen's spotlight on the mode switch was seen before.
        state()->setModesHintDisplayed(true);
    }

    // Three stars for each level of pack 2 finished in under 10 s.
    void setStars(int stars)
    {
        // Position 1 is the second pack. All stars come from its levels, so it needs at least
        // stars / 3 of them.
        auto& levels = *state()->levelPacks()[1]->levels();
        for (int i = 0; i < stars / 3; ++i) {
            levels.at(static_cast<std::size_t>(i))->setCompleted(true);
            levels.at(static_cast<std::size_t>(i))->setCompleteTime(5);
        }
        // Only whole levels are finished: 51 stars take 17 levels, and 50 would give 48. The sum
        // confirms that nothing else in the state brings stars.
        ASSERT_EQ(state()->getTotalStarsForGame(), stars / 3 * 3);
    }
    // Belongs after the last change to the state and before start, as the program sees only what
    // is in the file.
    void saveState() { ASSERT_TRUE(progress::GameStateFile::saveGameState()); }

    std::unique_ptr<LiveGame> start(const std::string& device = "tablet", const std::string& language = "",
                                    const std::filesystem::path& dataFolder = {})
    {
        // Without a folder of its own the game uses the one saveState writes to.
        const std::filesystem::path data = dataFolder.empty() ? documents : dataFolder;
        // ALSOFT_DRIVERS=null makes OpenAL Soft play to no device, so a machine without sound will
        // do. The script is read from standard input, and error output is kept apart from the
        // dumps.
        const std::string command = "ALSOFT_DRIVERS=null " +
                                    (std::filesystem::path(PLANDREL_BINARY_DIR) / "plandrel3d").string() +
                                    " --headless --device " + device + (language.empty() ? "" : " --lang " + language) +
                                    " --bundle " + PLANDREL_BUNDLE_DIR + " --data-dir " +
                                    data.string() + " --script - 2> " + (root / "robot.err").string();
        auto game = std::make_unique<LiveGame>(command, root / "robot.out");
        EXPECT_TRUE(game->running());
        return game;
    }

    // Lies beside the data folder, where the running game and the other installation both find it.
    std::filesystem::path cloudFolder() const { return root / platform::CloudKeyValueStore::kDefaultFolderName; }
    // Another installation sharing the cloud folder.
    std::unique_ptr<platform::CloudKeyValueStore> otherInstallation()
    {
        // Has its own local copy, name and notification centre, so its events stay apart from the
        // ones of this process.
        return std::make_unique<platform::CloudKeyValueStore>(cloudFolder(), root / "other" / "copy.plist", "other",
                                                              m_otherCenter);
    }
    // Frames until the screen is `cls` again, a new one (the old one is gone
    // through the router); wall time lets the folder watcher notice the change.
    nlohmann::json waitForRebuild(LiveGame& game, const std::string& cls)
    {
        // The old and the new screen have the same class. Only after the router has been seen can
        // a screen of that class be the new one.
        bool sawRouter = false;
        for (int i = 0; i < 400; ++i) {
            // Short steps of 5 frames, so the router's stay on the stage falls into at least one
            // dump.
            game.send("wait 5\n");
            auto d = game.dump();
            if (fakes::findInDump(d["root"], "LoadingScene")) sawRouter = true;
            if (sawRouter && screenOf(d) == cls && !fakes::findInDump(d["root"], "LoadingScene")) return d;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no rebuild of " << cls << " through the router";
        return nlohmann::json::object();
    }

    platform::NotificationCenter m_otherCenter;
};

TEST_F(ModesAndTrophiesRobot, ModesOpenWithStarsAndTheChoiceIsKeptAndSentToTheCloud)
{
    // Stars for 12 levels, which is below the 50 that Pro asks for.
    setStars(36);  // Advanced open, Pro locked
    saveState();
    auto game = start();
    // Each tap waits until the button rests, since a point taken during the entrance would miss
    // it. The frames after it cover the change of screens.
    game->send(tapOn(settled(*game, "PlayButton", kHeight), "PlayButton", kHeight) + "wait 120\n");
    game->send(tapOn(settled(*game, "PDGameModeSwitchButton", kHeight), "PDGameModeSwitchButton", kHeight) + "wait 150\n");
    auto modes = game->dump();
    ASSERT_EQ(screenOf(modes), "GameModeSelection");
    std::vector<const nlohmann::json*> cards;
    findAll(modes["root"], "GameModeInfo", cards);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[0]->at("state")["isLocked"]);
    EXPECT_TRUE(cards[0]->at("state")["isCurrent"]);
    EXPECT_FALSE(cards[1]->at("state")["isLocked"]);
    EXPECT_TRUE(cards[2]->at("state")["isLocked"]);
    // With 36 stars earned the card still says 50: the number is the full price of the mode, not
    // the 14 that are lacking.
    EXPECT_EQ(cards[2]->at("state")["starsToUnlock"], 50);

    // The locked Pro card does nothing.
    game->send(tapAt(kCardX[2], kCardY) + "wait 60\n");
    auto still = game->dump();
    EXPECT_EQ(screenOf(still), "GameModeSelection");
    // Both checks are needed, as the old screen is still on the stage while the router begins to
    // take over.
    EXPECT_FALSE(fakes::findInDump(still["root"], "LoadingScene"));

    // Advanced through its card: back on the pack pages with Advanced kept.
    game->send(tapAt(kCardX[1], kCardY) + "wait 5\n");
    auto leaving = game->dump();  // the game has taken the tap
    EXPECT_TRUE(fakes::findInDump(leaving["root"], "GameModeSelection")) << "still fading out";
    platform::PlistValue uploaded;
    {
        // Opened only now and closed with the block, so it reads what the game had uploaded while
        // its screen was still fading out.
        auto other = otherInstallation();
        other->checkForExternalChanges();
        uploaded = other->objectForKey(progress::PDCloudHelper::kGameModesKey);
    }
    game->send("wait 150\n");
    auto back = game->dump();
    EXPECT_EQ(screenOf(back), "PDLevelpackSelectionScene");
    // Ends the program before its saved state is read below.
    EXPECT_EQ(game->quit(), 0);
    ASSERT_TRUE(uploaded.isDictionary()) << "the choice reached the cloud folder before the screen left";
    // Mode 2 is Advanced. The cloud folder and, further down, the saved file must both tell of the
    // same choice.
    EXPECT_EQ(uploaded.get(progress::PDCloudGameModesHandler::kCurrentModeKey).asInt(), 2);
    auto saved = progress::GameStateFile::unarchive(platform::Files::readFile(documents / progress::GameStateFile::kFileName).value());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value()->gameMode(), 2u);
}

TEST_F(ModesAndTrophiesRobot, TrophyRoomEntranceArrowsSwipesAndCloudRebuilds)
{
    // The room begins with trophy 2, so its first place stays locked and its second is open. One
    // turn then shows both kinds of title.
    state()->setTrophy(progress::TrophyID::Architecture, true);  // trophy 3, second in the room
    // Makes 17 finished levels, just over the 50 stars of Pro, which matters when the modes are
    // opened at the end.
    setStars(51);
    saveState();
    auto game = start();
    game->send(tapOn(settled(*game, "TrophiesMenuButton", kHeight), "TrophiesMenuButton", kHeight) + "wait 70\n");
    auto entering = game->dump();
    ASSERT_EQ(screenOf(entering), "TrophyRoom") << entering.dump().substr(0, 300);
    // The reference leads into `entering`, so that dump is kept in a variable of its own as long
    // as its nodes are read.
    const auto& room = *fakes::findInDump(entering["root"], "TrophyRoom");
    EXPECT_EQ(room["state"]["currentItem"], 0);
    EXPECT_NEAR(childByTag(room, 2)->at("position")[0].get<float>(), kWidth / 2, 0.5f) << "curtains still closed";

    game->send("wait 200\n");
    auto open = game->dump();
    const auto& shown = *fakes::findInDump(open["root"], "TrophyRoom");
    // The left curtain has moved from 512, half the window, to 204.8, a fifth of it.
    EXPECT_NEAR(childByTag(shown, 2)->at("position")[0].get<float>(), kWidth / 5, 0.5f) << "left curtain open";
    const auto& plate = *childByTag(shown, 7);
    EXPECT_NEAR(plate["position"][1].get<float>(), 50, 0.5f);
    EXPECT_EQ(childByTag(plate, 1)->value("text", ""), "Locked") << "trophy 2 is locked";
    const auto& menu = *childByTag(shown, 9);
    // On the first trophy there is nothing to go back to, so one arrow is hidden and the other is
    // shown.
    EXPECT_TRUE(childByTag(menu, 11)->at("state")["hidden"]);
    EXPECT_FALSE(childByTag(menu, 10)->at("state")["hidden"]);

    // The next arrow: trophy 3, unlocked, with its title.
    game->send(tapAt(kNextArrow) + "wait 60\n");
    auto second = game->dump();
    const auto& r2 = *fakes::findInDump(second["root"], "TrophyRoom");
    // The item counts downwards, 0, -1, -2, because it follows the shift of the row: at -1 the row
    // stands one window width to the left, at x = -1024.
    EXPECT_EQ(r2["state"]["currentItem"], -1);
    EXPECT_EQ(childByTag(*childByTag(r2, 7), 1)->value("text", ""), "Master Builder");
    EXPECT_NEAR(childByTag(r2, 12)->at("position")[0].get<float>(), -kWidth, 0.5f);

    // A long swipe left turns on, a short one springs back, the arrow back turns back.
    game->send(swipeScript(800, 400) + "wait 60\n");
    EXPECT_EQ(fakes::findInDump(game->dump()["root"], "TrophyRoom")->at("state")["currentItem"], -2);
    game->send(swipeScript(500, 350) + "wait 60\n");
    EXPECT_EQ(fakes::findInDump(game->dump()["root"], "TrophyRoom")->at("state")["currentItem"], -2);
    game->send(tapAt(kPreviousArrow) + "wait 60\n");
    auto third = game->dump();
    EXPECT_EQ(fakes::findInDump(third["root"], "TrophyRoom")->at("state")["currentItem"], -1);

    // Another installation won trophy 4: the room is built anew through the router.
    {
        auto other = otherInstallation();
        progress::CloudTrophies trophies{};
        trophies[2] = trophies[3] = true;
        other->setObject(progress::PDCloudHelper::kTrophiesKey, progress::PDCloudTrophiesHandler::buildTrophies(trophies));
        // Writes the value out to the shared folder. Until this is done the running game has
        // nothing to notice.
        ASSERT_TRUE(other->synchronize());
    }
    auto rebuilt = waitForRebuild(*game, "TrophyRoom");
    const auto* fresh = fakes::findInDump(rebuilt["root"], "TrophyRoom");
    ASSERT_TRUE(fresh);
    // The room was left on -1, so a 0 also shows that this is a new screen and not the old one
    // changed in place.
    EXPECT_EQ(fresh->at("state")["currentItem"], 0) << "opens on the first trophy again";
    std::vector<const nlohmann::json*> icons;
    findAll(rebuilt["root"], "TrophyIcon", icons);
    ASSERT_EQ(icons.size(), 15u);
    // The icons come in the order of the room, trophies 2, 3 and 4 first, so trophy 4 is at index
    // 2.
    EXPECT_EQ(icons[2]->at("state")["trophyID"], 4);
    EXPECT_FALSE(icons[2]->at("state")["isLocked"]) << "trophy 4 arrived from the cloud";

    // Back to the menu, into the game modes, and another installation picks Pro.
    game->send("wait 200\n" + tapAt(kBack) + "wait 120\n");
    game->send(tapOn(settled(*game, "PlayButton", kHeight), "PlayButton", kHeight) + "wait 120\n");
    game->send(tapOn(settled(*game, "PDGameModeSwitchButton", kHeight), "PDGameModeSwitchButton", kHeight) + "wait 150\n");
    auto modes = game->dump();
    ASSERT_EQ(screenOf(modes), "GameModeSelection");
    {
        auto other = otherInstallation();
        other->setObject(progress::PDCloudHelper::kGameModesKey,
                         progress::PDCloudGameModesHandler::buildGameModes({true, true, false, true, 3}));
        ASSERT_TRUE(other->synchronize());
    }
    auto modesAgain = waitForRebuild(*game, "GameModeSelection");
    std::vector<const nlohmann::json*> cards;
    findAll(modesAgain["root"], "GameModeInfo", cards);
    ASSERT_EQ(cards.size(), 3u);
    // Before this the current mode was the default one, so the marker on Pro can only come from
    // the other installation.
    EXPECT_TRUE(cards[2]->at("state")["isCurrent"]) << "the cloud's Pro is the current mode";
    EXPECT_FALSE(cards[2]->at("state")["isLocked"]);
    const auto* screen = fakes::findInDump(modesAgain["root"], "GameModeSelection");
    // The scene to go back to must outlast the rebuild, or the back button would lose its way.
    EXPECT_EQ(screen->at("state")["previousScene"], 4);
    EXPECT_EQ(game->quit(), 0);
}

TEST_F(ModesAndTrophiesRobot, TextsStayInsideTheWindowOnEveryProfileAndLanguage)
{
    struct Case {
        const char* device;
        float w, h;
        const char* language;
    };
    // The pictures go to the build folder, not below the scratch folder, so they are still there
    // after TearDown.
    const auto review = std::filesystem::path(PLANDREL_BINARY_DIR) / "review" / "screens";
    std::filesystem::create_directories(review);
    setStars(60);  // every mode open, so the play buttons show
    state()->setAdvancedModeUnlocked(true);
    state()->setProModeUnlocked(true);
    state()->setGameMode(2);
    saveState();
    // The sizes are in points, so a retina device has the numbers of its plain one. Seven cases
    // bring in all five devices and seven different languages.
    for (const Case& c : {Case{"tablet", 1024, 768, "de"}, Case{"phone", 480, 320, "ru"}, Case{"phone-568", 568, 320, "fr"},
                          Case{"tablet-retina", 1024, 768, "pt"}, Case{"phone-retina", 480, 320, "es"},
                          Case{"tablet", 1024, 768, "it"}, Case{"phone", 480, 320, "en"}}) {
        SCOPED_TRACE(std::string(c.device) + " " + c.language);
        const std::string name = std::string(c.device) + "-" + c.language;
        // A player on their first launch: no rating prompt yet, the saved stars and mode.
        const auto data = root / ("data-" + name);
        std::filesystem::create_directories(data);
        // Each case starts from its own copy of the saved file, so what one run changes does not
        // reach the next.
        std::filesystem::copy_file(documents / progress::GameStateFile::kFileName, data / progress::GameStateFile::kFileName);
        auto game = start(c.device, c.language, data);
        auto menu = settled(*game, "TrophiesMenuButton", c.h);
        game->send(tapOn(menu, "TrophiesMenuButton", c.h) + "wait 300\n");
        game->send("screenshot " + (review / ("trophy-room-" + name + ".png")).string() + "\n");
        auto room = game->dump();
        // Makes sure the tap reached the trophy room, or the texts measured below would be those
        // of another screen.
        ASSERT_EQ(screenOf(room), "TrophyRoom");
        // Each screen is tapped once its entrance has settled.
        game->send(tapOn(room, "BackButton", c.h) + "wait 120\n");
        auto back = settled(*game, "PlayButton", c.h);
        game->send(tapOn(back, "PlayButton", c.h) + "wait 120\n");
        auto packs = settled(*game, "PDGameModeSwitchButton", c.h);
        game->send(tapOn(packs, "PDGameModeSwitchButton", c.h) + "wait 300\n");
        game->send("screenshot " + (review / ("game-modes-" + name + ".png")).string() + "\n");
        auto modes = game->dump();
        ASSERT_EQ(screenOf(modes), "GameModeSelection");
        std::vector<const nlohmann::json*> cards;
        findAll(modes["root"], "GameModeInfo", cards);
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_TRUE(cards[1]->at("state")["isCurrent"]) << "the saved Advanced";
        EXPECT_EQ(game->quit(), 0);
        // The dumps are plain data and outlive the program, so both screens can be measured after
        // it has quit.
        for (const auto* dump : {&room, &modes}) {
            std::vector<std::pair<std::string, Box>> found;
            texts((*dump)["root"], found);
            // The loop below would pass with nothing to check, so a screen without at least three
            // visible texts fails here.
            EXPECT_GE(found.size(), 3u) << screenOf(*dump);
            for (const auto& [text, b] : found) {
                // Half a point of tolerance on all four sides, so on a phone 480 wide a text may
                // end at 480.5.
                EXPECT_GE(b.minX, -0.5f) << text;
                EXPECT_LE(b.maxX, c.w + 0.5f) << text;
                EXPECT_GE(b.minY, -0.5f) << text;
                EXPECT_LE(b.maxY, c.h + 0.5f) << text;
            }
        }
    }
}
