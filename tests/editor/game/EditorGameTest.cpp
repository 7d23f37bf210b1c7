// The custom-level game through the router's target 14: a level file written
// by the editor's own writer, built in its theme's colour behind the
// processing popup until its theme background is in, won by the robot, the
// result kept per file in the saved game; downloaded levels alike; Pro's
// group switch; restart; the ways back; files that went missing or bad.
#include "GameWorld.h"
#include "PlayRobot.h"
#include "level/LevelPictures.h"

#include "editor/game/PDEditorGame.h"
#include "editor/level/PDEditorLevel.h"
#include "editor/level/PDEditorLevelPreview.h"
#include "editor/level/PDLevelFile.h"
#include "editor/scene/EditorScenes.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/base/Director.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/Background.h"
#include "platform/host/NotificationCenter.h"
#include "platform/ui/AlertCenter.h"
#include "play/hud/HUDGroupSelector.h"
#include "play/hud/HUDLevelNamePopup.h"
#include "play/hud/HUDLevelPackCompletePopup.h"
#include "play/game/FinalImage.h"
#include "progress/catalogue/GameData.h"
#include "progress/catalogue/LevelPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace playtest;
using play::HUDLayer;
using progress::GameData;
using progress::LevelPack;

namespace {

// The number does two jobs: it is written into the level file as its theme, and it indexes the
// zero-based list from getLevelPacks() when a test looks up the expected background or colour.
constexpr std::int64_t kMedievalTheme = 3;   // catalogue position of a theme pack
constexpr std::int64_t kFallbackTheme = 1;   // where themes the catalogue lacks play
// 2400 frames, the longest that win() waits for the popup once the robot has finished.
constexpr int kAllTime = 60 * 40;

// Ties a pack's id, by which it is found among the level packs, to the documents folder its files
// are written to. The two must belong together, or a test would write files into one pack and open
// the other.
struct SpecialPack {
    std::uint32_t id;
    const char* folder;
};
constexpr SpecialPack kOwnLevels{LevelPack::SavedLevelsPackID, GameData::kSavedLevelsFolder};
constexpr SpecialPack kDownloadedLevels{LevelPack::DownloadedLevelsPackID, GameData::kDownloadedLevelsFolder};

// A test usually goes through writeLevel(), open(), then waitUntilShown() or win(), and then looks
// at the saved state or at the scenes the router asked for. GoogleTest builds a new fixture for
// each test, so the world and the file counter start afresh.
class EditorGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        EditorScenes::registerTargetScenes();
        // The browser is another room's screen: here it only records the visit.
        LoadingScene::registerTargetScene(TargetScene::kCustomLevelBrowser, [this](const LoadingScene::Parameters& p) {
            w.routed.emplace_back(p.targetScene, p.levelPackID);
            // The router still needs a scene to switch to, and an empty one will do.
            return engine::Scene::create();
        });
    }

    // Pack numbers are one-based positions in the list, so a pack at index 3 has number 4. Empty
    // entries are skipped but keep their position, and 0 means that the pack is not there.
    static int packNumber(const SpecialPack& pack)
    {
        const auto& packs = GameData::getLevelPacks();
        for (std::size_t i = 0; i < packs.size(); ++i)
            if (packs[i] && packs[i]->levelPackID() == pack.id) return static_cast<int>(i) + 1;
        return 0;
    }

    // A level file from the editor's writer; its full path.
    std::string writeLevel(const SpecialPack& pack, const std::string& name, const std::string& author,
                           std::int64_t theme)
    {
        PDLevelFile::SaveRequest r;
        r.levelName = name;
        r.authorName = author;
        r.originalImage = leveltest::photo(400, 300);
        r.canvasImage = leveltest::lineArt();
        r.theme = theme;
        // The counter goes up before it is added, so each file of a test is dated one second after
        // the one before, and no two share a date.
        r.date = platform::Date::fromSecondsSince2001(400000000.0 + ++m_written);
        const auto folder = w.documents() / pack.folder;
        const int n = PDLevelFile::saveLevel(folder, r);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a string.
        EXPECT_GT(n, 0) << "the writer wrote " << name;
        // The packs are brought up to date after the folder has changed, so the new file is among
        // the levels when open() asks for it.
        GameData::updateSpecialLevelPacksState();
        // The full path is returned because the saved game keeps its results under it. The tests
        // pass this same string to the state.
        return (folder / PDLevelFile::fileNameForLevel(n)).string();
    }

    // Takes a one-based level number, so 1 opens the level with index 0. It returns null when the
    // scene never changed or when the game did not come up, as with an unreadable file.
    PDEditorGame* open(const SpecialPack& pack, int level)
    {
        auto router = LoadingScene::sceneWithTargetScene(TargetScene::kCustomLevelGame, LoadingScene::kDefaultBackground);
        router->setLevelPackID(packNumber(pack));
        router->setLevelID(level);
        // Held, so a new game cannot take the old one's place in memory.
        const engine::SceneRef before = engine::Director::shared().getRunningScene();
        router->replaceRunningScene();
        // A game may already be running when a test opens a second one. Waiting for a game alone
        // would then end at once with the old one, so the scene has to change as well. The wait
        // ends after 600 frames in either case.
        for (int i = 0; i < 600 && (!w.game() || engine::Director::shared().getRunningScene() == before); ++i)
            w.frames(1);
        if (engine::Director::shared().getRunningScene() == before) return nullptr;
        w.frames(40);
        // If the router went elsewhere there is no game, and the cast of a null pointer gives null
        // again.
        return dynamic_cast<PDEditorGame*>(w.game());
    }

    // The level is fetched anew on each call, because the next level and a restart both put
    // another object in its place.
    PDEditorLevelRef level() const { return std::dynamic_pointer_cast<PDEditorLevel>(w.level()); }

    // Frames until the theme background is in and the level stands in place.
    // The background loads on a worker in wall time, so a loaded machine may
    // need more than the frames alone: wait on the clock as well.
    bool waitUntilShown(int limit = 600)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The loop goes on while either allowance is left, so it gives up only after both the
        // frame limit and thirty seconds have passed.
        for (int i = 0; i < limit || std::chrono::steady_clock::now() < deadline; ++i) {
            if (level() && level()->isFullyShown()) return true;
            w.frames(1);
            // Once the frames are used up only the clock counts, and the short sleep leaves
            // processor time to the worker instead of spinning.
            if (i >= limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // False may mean that there was no level, that it never came into place, that the robot could
    // not finish, or that the popup stayed away.
    bool win()
    {
        auto l = level();
        // The robot starts only once the level stands in its place, as before that it is off
        // screen behind the popup.
        if (!l || !waitUntilShown()) return false;
        PlayRobot robot(w.stage(), *l);
        if (!robot.play()) return false;
        for (int i = 0; i < kAllTime; ++i) {
            if (w.hud()->isLevelCompletePopupVisible()) return true;
            w.frames(1);
        }
        return false;
    }

    static std::string currentBackgroundName(const play::Game& game)
    {
        auto b = std::dynamic_pointer_cast<Background>(game.getCurrentBackground());
        // An empty name stands for no background or one of another type, so comparing it with a
        // theme's background fails instead of crashing.
        return b ? b->backgroundImageFilename() : std::string();
    }

    bool achieved(const std::string& name) const
    {
        // Unlocked achievements are recorded by id, so the readable name is turned into one before
        // the search.
        const std::string id = progress::GameState::achievementIDForName(name);
        return std::find(w.achievements.begin(), w.achievements.end(), id) != w.achievements.end();
    }

    // Plays the first of two files of `pack` to a win and checks what is kept of it.
    void winAndKeepTheResult(const SpecialPack& pack);

    GameWorld w;
    int m_written = 0;
};

void EditorGame::winAndKeepTheResult(const SpecialPack& pack)
{
    // Two files are needed: the first is won, and the second shows that nothing is kept for it and
    // gives the next-level button somewhere to lead.
    const std::string first = writeLevel(pack, "Harbour", "Ann", kMedievalTheme);
    const std::string second = writeLevel(pack, "Mill", "", kMedievalTheme);
    PDEditorGame* game = open(pack, 1);
    ASSERT_NE(game, nullptr);
    auto l = level();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->levelFilename(), first);
    // The level must also be of the preview type, which level() alone does not tell, since it
    // casts to the base type.
    EXPECT_NE(std::dynamic_pointer_cast<PDEditorLevelPreview>(l), nullptr);
    ASSERT_TRUE(win());
    EXPECT_EQ(w.eventCount("Game - Start level"), 1) << "a custom level counts as a real play";

    // The results are taken from the level itself while it is current, and they are what the saved
    // game is compared with. Holding l keeps the object alive after the next level has replaced
    // it.
    const unsigned score = static_cast<unsigned>(l->getScores());
    const float time = l->getPlayTime();
    const int stars = l->getStarsCount();
    // A zero score would make the comparisons below weak, since they could not tell a kept result
    // from an empty one.
    ASSERT_GT(score, 0u);
    auto pencil = w.hud()->getChildByTag(HUDLayer::kCompleteAnimationTag);
    ASSERT_NE(pencil, nullptr);
    EXPECT_FALSE(pencil->isVisible()) << "no ruler and pencil over a custom level";
    auto namePopup = w.hud()->getChildByTag(HUDLayer::kLevelNamePopupTag);
    ASSERT_NE(namePopup, nullptr);
    auto name = namePopup->getChildByTag<engine::LabelBMFont>(play::HUDLevelNamePopup::kLabelTag);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Harbour (by: Ann)");
    auto& s = w.state();
    // The value tells the mode of the win: 0 is not completed, 1 is Normal, and the Pro test below
    // expects 3.
    EXPECT_EQ(s.isLevelWIthFilenameCompleted(first), 1) << "Normal mode";
    EXPECT_EQ(s.getScoreForLevelWithFilename(first), score);
    EXPECT_FLOAT_EQ(s.getPlayTimeForLevelWithFilename(first), time);
    EXPECT_EQ(s.getTotalStarsForLevelWithFilename(first), stars);
    EXPECT_EQ(s.isLevelWIthFilenameCompleted(second), 0) << "the other file keeps nothing";
    // Not even an empty entry may appear for a file that has not been played.
    EXPECT_EQ(s.customLevelWithFilename(second), nullptr);

    // The save event wrote the game; the archive read back holds the same.
    auto saved = w.savedState();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->isLevelWIthFilenameCompleted(first), 1);
    EXPECT_EQ(saved->getScoreForLevelWithFilename(first), score);
    EXPECT_FLOAT_EQ(saved->getPlayTimeForLevelWithFilename(first), time);
    EXPECT_EQ(saved->getTotalStarsForLevelWithFilename(first), stars);
    EXPECT_EQ(saved->customLevelWithFilename(second), nullptr);

    // Not the list's last file: the popup hides itself and the next-level button comes.
    w.seconds(2.5f);
    // The button is checked by its height, with one unit to spare, as it moves into place rather
    // than appearing there.
    EXPECT_NEAR(w.hud()->button(HUDLayer::kNextLevelButtonTag)->getPositionY(), 100, 1);

    const auto* event = w.lastEvent("Game - Complete level");
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(event->parameters);
    auto param = [&](const std::string& k) {
        for (const auto& [key, value] : *event->parameters)
            if (key == k) return value;
        return std::string("<none>");
    };
    EXPECT_EQ(param("level_name"), "Harbour (by: Ann)");
    EXPECT_EQ(param("levelpack_id"), std::to_string(packNumber(pack)));
    // The event counts levels from zero, although open() was given 1, while the pack number above
    // it stays one-based.
    EXPECT_EQ(param("level_id"), "0");
    EXPECT_EQ(param("score"), std::to_string(score));
    EXPECT_EQ(param("improved"), "no") << "a first result improves nothing";

    // The next level is the next file of the list.
    w.tap(*w.hud()->button(HUDLayer::kNextLevelButtonTag));
    // The old level is still held by l, so the new one cannot have taken its address, and unequal
    // pointers do mean another level.
    ASSERT_NE(level(), l);
    EXPECT_EQ(level()->levelFilename(), second);
    EXPECT_EQ(game->currentLevelIndex(), 1);
    EXPECT_EQ(level()->fullLevelName(), "Mill") << "no author, no brackets";
    EXPECT_TRUE(waitUntilShown());
}

TEST_F(EditorGame, OwnLevelIsWonAndItsStarsTimeAndScoreAreKeptForItsFile)
{
    winAndKeepTheResult(kOwnLevels);
}

TEST_F(EditorGame, DownloadedLevelIsWonAndItsStarsTimeAndScoreAreKeptForItsFile)
{
    winAndKeepTheResult(kDownloadedLevels);
}

TEST_F(EditorGame, LevelWaitsBehindTheProcessingPopupForItsThemeBackgroundAndTakesTheThemeColour)
{
    struct Case {
        std::int64_t fileTheme;
        std::int64_t playedTheme;
    };
    // The first file plays its own theme. The second names theme 77, which the catalogue lacks,
    // and must come out in the colour and background of theme 1.
    for (const Case& c : {Case{kMedievalTheme, kMedievalTheme}, Case{77, kFallbackTheme}}) {
        SCOPED_TRACE(c.fileTheme);
        writeLevel(kOwnLevels, "Tower", "Bo", c.fileTheme);
        const auto& theme = *GameData::getLevelPacks()[static_cast<std::size_t>(c.playedTheme)];
        // Each pass adds a file to the same folder, so the level to open is not always the first.
        // The pack's count is the one-based number of the file just written.
        PDEditorGame* game = open(kOwnLevels, static_cast<int>(GameData::getLevelsPacksByID(packNumber(kOwnLevels))->count()));
        ASSERT_NE(game, nullptr);
        auto l = level();
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->finalImage());
        // The colour is checked before the wait below, because the level is built with it and does
        // not depend on the background being in.
        EXPECT_EQ(l->finalImage()->getColor(), theme.plandrelColor());

        auto popup = game->processingPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTag(), 693);
        ASSERT_TRUE(waitUntilShown());
        EXPECT_EQ(currentBackgroundName(*game), theme.background());
        EXPECT_EQ(game->getOldBackground(), nullptr) << "the pack's own background is gone";
        EXPECT_EQ(l->getPositionX(), 0);
        w.seconds(1);
        EXPECT_FALSE(popup->isVisible()) << "hidden once the background is in";
        // The wait behind the popup and the second after it must not count as time played.
        EXPECT_EQ(game->sessionTime(), 0);
        EXPECT_EQ(l->fullLevelName(), "Tower (by: Bo)");
    }
}

TEST_F(EditorGame, TheLevelStaysOffScreenBehindThePopupUntilTheBackgroundIsIn)
{
    writeLevel(kOwnLevels, "Tower", "Bo", kMedievalTheme);
    // The game is built by hand rather than through open(), which runs frames and could let the
    // background arrive. This way the very first state can be seen.
    auto game = PDEditorGame::create(packNumber(kOwnLevels), 1);
    auto scene = engine::Scene::create();
    scene->addChild(game);
    engine::Director::shared().replaceScene(scene);

    auto l = std::dynamic_pointer_cast<PDEditorLevel>(game->getCurrentLevel());
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->isFullyShown());
    EXPECT_GT(l->getPositionX(), 1000) << "off screen to the right";
    auto popup = game->processingPopup();
    EXPECT_TRUE(popup->isVisible()) << "the processing popup shows while it loads";
    EXPECT_EQ(popup->getLabel()->getString(), LocalizationHelper::localizeString("editor_label_processing"));
    nlohmann::json dumped;
    game->dumpState(dumped);
    // The dumped state must say the same as the screen: the background is still being fetched.
    EXPECT_EQ(dumped["loadingBackground"], true);
    EXPECT_NE(currentBackgroundName(*game), GameData::getLevelPacks()[kMedievalTheme]->background());

    // The result is not checked here, because the next line asks the level itself and reports a
    // failure there.
    waitUntilShown();
    EXPECT_TRUE(l->isFullyShown());
    EXPECT_EQ(l->getPositionX(), 0);
    EXPECT_EQ(currentBackgroundName(*game), GameData::getLevelPacks()[kMedievalTheme]->background());
    w.seconds(1);
    // The popup takes a moment to hide, so it is checked a second after the level has come into
    // place.
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(EditorGame, ProShowsTheGroupSwitchOnItsFirstGroupAndNormalTheTurnMarker)
{
    const std::string path = writeLevel(kOwnLevels, "Tower", "Bo", kMedievalTheme);
    struct Case {
        progress::GameMode mode;
        std::size_t groups;
        bool groupSwitch;
        bool marker;
    };
    // Normal has one group and the turn marker. Pro has two groups and the switch between them,
    // and no marker.
    for (const Case& c : {Case{progress::kGameModeNormal, 1, false, true}, Case{progress::kGameModePro, 2, true, false}}) {
        SCOPED_TRACE(c.mode);
        // The mode is set before open(), since the groups and the marker are checked on a level
        // built in that mode.
        w.state().setGameMode(c.mode);
        w.state().setProModeTutorialCompleted(true);
        // On the second pass this replaces a game that is still running, the case for which open()
        // compares the scenes.
        ASSERT_NE(open(kOwnLevels, 1), nullptr);
        ASSERT_TRUE(waitUntilShown());
        auto l = level();
        EXPECT_EQ(l->plandrelGroups().size(), c.groups);
        EXPECT_EQ(l->turnMarker() != nullptr, c.marker);
        auto two = w.hud()->groupSelector(HUDLayer::kGroupSelectorTwoTag);
        w.seconds(1);
        // The selector's node exists in both modes, so its height tells them apart: above zero it
        // has come up, otherwise it is still below the edge.
        EXPECT_EQ(two->getPositionY() > 0, c.groupSwitch) << "risen into the window";
        if (c.groupSwitch) {
            EXPECT_TRUE(two->isEnabled());
            EXPECT_EQ(two->getSelectedIndex(), 0u);
        }
        // Only Pro is played to the end here, because the tests that keep the result already win
        // in Normal.
        if (c.mode == progress::kGameModePro) {
            ASSERT_TRUE(win());
            EXPECT_EQ(w.state().isLevelWIthFilenameCompleted(path), 3) << "completed in Pro";
        }
    }
}

TEST_F(EditorGame, RestartRebuildsTheLevelFromItsFileWithAnotherLayout)
{
    const std::string path = writeLevel(kOwnLevels, "Tower", "Bo", kMedievalTheme);
    PDEditorGame* game = open(kOwnLevels, 1);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(waitUntilShown());
    auto first = level();
    // The layout number is noted before the restart, which must pick another one for the same
    // file.
    const int layout = first->planesFileNumber();
    platform::NotificationCenter::shared().postNotification("restartLevel");
    // No frame runs between the notification and this call, so the new level has to be in place by
    // the time the post returns.
    auto again = level();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    // The old level stays a child of the game under this tag while it slides out. It must be gone
    // once the new one is fully shown.
    EXPECT_EQ(game->getChildByTag(play::Game::kLevelSlidingOutTag), first);
    EXPECT_EQ(again->levelFilename(), path);
    // A restart stays on the same file, so the index does not move on.
    EXPECT_EQ(game->currentLevelIndex(), 0);
    EXPECT_NE(again->planesFileNumber(), layout);
    EXPECT_TRUE(waitUntilShown());
    EXPECT_EQ(game->getChildByTag(play::Game::kLevelSlidingOutTag), nullptr);
    ASSERT_TRUE(win());
    EXPECT_EQ(w.state().isLevelWIthFilenameCompleted(path), 1);
}

TEST_F(EditorGame, WinningAgainFasterEarnsPlayTwiceAndResultImproved)
{
    const std::string path = writeLevel(kDownloadedLevels, "Tower", "Bo", kMedievalTheme);
    auto& s = w.state();
    s.addLevelToCustomStatsWithFilename(path);
    // This stands for an earlier win without playing one. The entry is added first, so that the
    // completion and the result below have something to be kept on.
    s.markAsCompletedLevelWithFilename(path, false, false, false);
    // The robot's win has to beat both numbers, a score of 1 and a time of 299, to count as an
    // improved result.
    s.setScore(1, 299.0f, path);
    ASSERT_NE(open(kDownloadedLevels, 1), nullptr);
    ASSERT_TRUE(win());
    EXPECT_TRUE(achieved("PlayTwice"));
    EXPECT_TRUE(achieved("ResultImproved"));
    EXPECT_GT(s.getScoreForLevelWithFilename(path), 1u);
    EXPECT_LT(s.getPlayTimeForLevelWithFilename(path), 299.0f);
    // One completion set up by hand and one played make two.
    EXPECT_EQ(s.customLevelWithFilename(path)->completedCounter(), 2u);
}

TEST_F(EditorGame, LastFileKeepsItsPopupThenContinueLeadsToTheCustomLevelsPage)
{
    writeLevel(kOwnLevels, "Tower", "Bo", kMedievalTheme);
    ASSERT_NE(open(kOwnLevels, 1), nullptr);
    ASSERT_TRUE(win());
    // Ten seconds are well beyond the 2.5 after which the popup of a level with a successor has
    // gone.
    w.seconds(10);
    EXPECT_TRUE(w.hud()->isLevelCompletePopupVisible()) << "no auto-hide on the list's last level";
    EXPECT_EQ(w.hud()->levelPackSelectButtonMode(), 2) << "the back-to-menu buttons";

    auto cont = w.hud()->button(HUDLayer::kContinueButtonTag);
    ASSERT_NE(cont, nullptr);
    // The first tap swaps the level's popup for the pack's. It does not leave the game yet.
    w.tap(*cont);
    EXPECT_FALSE(w.hud()->isLevelCompletePopupVisible());
    auto packPopup = w.hud()->getChildByTag<play::HUDLevelPackCompletePopup>(HUDLayer::kLevelPackCompletePopupTag);
    auto score = packPopup->getChildByTag<engine::LabelBMFont>(play::HUDLevelPackCompletePopup::kScoreLabelTag);
    ASSERT_NE(score, nullptr);
    EXPECT_FALSE(score->isVisible()) << "custom levels add up to no pack score";
    w.seconds(2.5f);
    // The same button now belongs to the pack's popup, and this second tap is the one that leaves.
    w.tap(*cont);
    w.seconds(1.5f);
    ASSERT_FALSE(w.routed.empty());
    EXPECT_EQ(w.routed.back(), std::make_pair(TargetScene::kLevelPackSelection, PDEditorGame::kCustomLevelsPageID));
}

TEST_F(EditorGame, LevelSelectLeadsBackToTheCustomLevelBrowser)
{
    writeLevel(kDownloadedLevels, "Tower", "Bo", kMedievalTheme);
    PDEditorGame* game = open(kDownloadedLevels, 1);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(waitUntilShown());
    // The call gets the pack and background that the HUD holds, so the browser must be given the
    // same pack the game was opened with.
    game->goBackToLevelSelectionScreen(w.hud()->packID(), w.hud()->backgroundFile());
    w.seconds(1.5f);
    ASSERT_FALSE(w.routed.empty());
    EXPECT_EQ(w.routed.back(), std::make_pair(TargetScene::kCustomLevelBrowser, packNumber(kDownloadedLevels)));
}

TEST_F(EditorGame, AFileGoneOrDamagedAfterListingSaysSoAndLeadsBackToTheBrowser)
{
    const std::string unreadable = LocalizationHelper::localizeString("custom_level_unreadable_text");
    // Gone before the first level opens.
    {
        const std::string path = writeLevel(kOwnLevels, "Tower", "Bo", kMedievalTheme);
        std::filesystem::remove(path);
        // The returned pointer is left unused, because the alert and the route below are the
        // outcome, and w.game() is checked on its own.
        open(kOwnLevels, 1);
        auto alert = platform::AlertCenter::shared().frontAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), unreadable);
        ASSERT_FALSE(w.routed.empty());
        EXPECT_EQ(w.routed.back(), std::make_pair(TargetScene::kCustomLevelBrowser, packNumber(kOwnLevels)));
        EXPECT_EQ(w.game(), nullptr);
        // The alert is dismissed, so that the front one in the second half is sure to be the new
        // alert and not this one.
        platform::AlertCenter::shared().pressAlertButton(0);
    }
    // Damaged while the one before it is played.
    std::filesystem::remove_all(w.documents() / kDownloadedLevels.folder);
    writeLevel(kDownloadedLevels, "Tower", "Bo", kMedievalTheme);
    const std::string damaged = writeLevel(kDownloadedLevels, "Mill", "Bo", kMedievalTheme);
    ASSERT_NE(open(kDownloadedLevels, 1), nullptr);
    // The file is spoilt after the game has opened, so it is still in the list and the damage only
    // shows when the next level is built from it.
    std::ofstream(damaged, std::ios::trunc) << "not a level";
    // Without this the visit from the first half would still be there, and the check for an empty
    // list would pass without a new one.
    w.routed.clear();
    ASSERT_TRUE(win());
    w.seconds(1.5f);
    w.tap(*w.hud()->button(HUDLayer::kNextLevelButtonTag));
    w.seconds(1.5f);
    auto alert = platform::AlertCenter::shared().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), unreadable);
    ASSERT_FALSE(w.routed.empty());
    EXPECT_EQ(w.routed.back(), std::make_pair(TargetScene::kCustomLevelBrowser, packNumber(kDownloadedLevels)));
}

TEST_F(EditorGame, WithoutABrowserAnUnreadableFileLeadsToTheCustomLevelsPage)
{
    LoadingScene::unregisterTargetScene(TargetScene::kCustomLevelBrowser);
    const std::string path = writeLevel(kOwnLevels, "Tower", "Bo", kMedievalTheme);
    // The stream is a temporary and closes at the end of the statement, so the spoilt text is in
    // the file before the game opens it.
    std::ofstream(path, std::ios::trunc) << "not a level";
    // The scene does change here, but to one without an editor game, so open() has nothing to
    // return.
    EXPECT_EQ(open(kOwnLevels, 1), nullptr);
    ASSERT_FALSE(w.routed.empty());
    EXPECT_EQ(w.routed.back(), std::make_pair(TargetScene::kLevelPackSelection, PDEditorGame::kCustomLevelsPageID));
}

} // namespace
