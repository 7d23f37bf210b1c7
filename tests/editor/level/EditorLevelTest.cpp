// A level made from one line-art picture: its mode, groups and turn marker,
// the plane layout it picks, the picture on every piece, and a real win.
#include "PlayRobot.h"
#include "PlayTestWorld.h"
#include "editor/level/PDEditorLevel.h"
#include "editor/level/PDEditorLevelPreview.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/text/LocalizationHelper.h"
#include "level/LevelPictures.h"
#include "engine/base/FileUtils.h"
#include "play/puzzle/PlandrelPiece.h"
#include "play/puzzle/PlaySettings.h"

#include <gtest/gtest.h>

namespace {

using play::GameMode;

// Builds editor levels from one generated picture, puts them into a simulated play world and
// checks them there, frame by frame where time matters. The player's mode comes from a
// PlaySettings provider, which a level heeds only when it is built with useGameMode set. The plain
// editor level and its preview take the same steps here, and differ in whether they report the
// start and the use of a hint. Settings provider, analytics client and language are process-wide,
// so tests that change them put them back.
constexpr engine::Color3B kThemeColour{40, 200, 90};

class EditorLevel : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<playtest::PlayTestWorld>(); }
    // Clears the provider that playerMode() may have installed, so that a chosen mode does not
    // carry over into the next test.
    void TearDown() override { play::PlaySettings::setProvider({}); }

    void playerMode(GameMode mode)
    {
        // The mode is captured by value because the provider is called later, when a level is
        // built, after playerMode() has returned.
        play::PlaySettings::setProvider([mode] {
            play::PlaySettings s;
            s.gameMode = mode;
            return s;
        });
    }
    // The level joins the scene before it is returned. Tests that build several in a loop take
    // each one out again, so that two levels never stand in the scene together.
    PDEditorLevelRef build(bool useGameMode)
    {
        auto level = PDEditorLevel::levelWithImage(leveltest::lineArt(), kThemeColour, useGameMode);
        world->scene().addChild(level);
        return level;
    }
    // Gives 0 when the layout file cannot be found, which then fails the comparison with a level
    // that has pieces.
    static std::size_t planesIn(int layout)
    {
        auto path = engine::FileUtils::shared().fullPathForFilename(play::PlanesFile::fileName(layout));
        return path ? play::PlanesFile::read(*path).size() : 0;
    }
    // Adds up all groups, since Pro spreads the pieces over two. A group that is not there counts
    // as empty.
    static std::size_t piecesOf(const PDEditorLevel& level)
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < level.plandrelGroups().size(); ++i)
            if (auto g = level.groupAt(i)) n += g->piecesIDs().size();
        return n;
    }

    std::unique_ptr<playtest::PlayTestWorld> world;
};

// With useGameMode false the provider's answer must not show through. Even when the player's mode
// is Normal there is no turn marker, although the same mode does give one when useGameMode is
// true.
TEST_F(EditorLevel, TestPlayIsNormalWithOneGroupAndNoTurnMarkerWhateverThePlayersMode)
{
    for (GameMode mode : {GameMode::Normal, GameMode::Advanced, GameMode::Pro}) {
        playerMode(mode);
        auto level = build(false);
        EXPECT_EQ(level->gameMode(), GameMode::Normal);
        EXPECT_EQ(level->plandrelGroups(), std::vector<int>{333});
        EXPECT_EQ(level->turnMarker(), nullptr);
        EXPECT_EQ(level->getLevelName(), "level-name");
        EXPECT_EQ(level->state(), play::LevelState::Playing);
        level->removeFromParentAndCleanup(true);
    }
}

TEST_F(EditorLevel, PlayersModeChoosesGroupsAndTheMarkerWhenAsked)
{
    // The marker belongs to Normal alone, and the second group, 334, to Pro alone. Advanced has
    // neither and differs from test play by its mode.
    struct Case {
        GameMode mode;
        std::vector<int> groups;
        bool marker;
    };
    for (const Case& c : {Case{GameMode::Normal, {333}, true}, Case{GameMode::Advanced, {333}, false},
                          Case{GameMode::Pro, {333, 334}, false}}) {
        playerMode(c.mode);
        auto level = build(true);
        EXPECT_EQ(level->gameMode(), c.mode);
        EXPECT_EQ(level->plandrelGroups(), c.groups);
        EXPECT_EQ(level->turnMarker() != nullptr, c.marker);
        // Every plane of the layout carries a piece of the one picture.
        EXPECT_EQ(piecesOf(*level), planesIn(level->planesFileNumber()));
        level->removeFromParentAndCleanup(true);
    }
}

TEST_F(EditorLevel, PiecesAndTheFinishedPictureCarryTheThemeColourFromTheStart)
{
    auto level = build(false);
    ASSERT_TRUE(level->finalImage());
    EXPECT_EQ(level->finalImage()->getColor(), kThemeColour);
    auto group = level->groupAt(0);
    ASSERT_TRUE(group);
    // An empty group would let the loop below pass without checking a single sprite.
    ASSERT_FALSE(group->getChildren().empty());
    for (const auto& child : group->getChildren())
        if (auto piece = std::dynamic_pointer_cast<play::PlandrelPiece>(child)) {
            auto sprite = piece->getChildByTag(play::PlandrelPiece::kSpriteTag);
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->getColor(), kThemeColour);
        }
}

TEST_F(EditorLevel, ConsecutiveLevelsNeverShareALayoutAndTheGamesLevelsDoNotSteerIt)
{
    // Layout numbers start at 1, so 0 means no level has been built yet and the first build may
    // take any layout.
    int previous = 0;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        // The game's own levels keep their own last number.
        play::PlanesFile::previousNumberForLevels() = previous == 0 ? 1 : (previous % 5) + 1;
        // The game's last number was just set to the one after the editor's, for example 4 after 3
        // and 1 after 5. If the build avoided the game's number instead of its own, a repeat would
        // become possible. The value is kept here to show that the build does not write it either.
        const int gameLast = play::PlanesFile::previousNumberForLevels();
        auto level = build(false);
        const int number = level->planesFileNumber();
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 5);
        EXPECT_NE(number, previous) << "build " << i;
        EXPECT_EQ(play::PlanesFile::previousNumberForLevels(), gameLast);
        seen.insert(number);
        previous = number;
        level->removeFromParentAndCleanup(true);
    }
    // Forty builds are plenty: if each picks evenly among the four other layouts, the chance that
    // one of the five is missed is below one in ten thousand.
    EXPECT_EQ(seen.size(), 5u) << "every layout comes up";
}

// Counts the two callbacks separately, because a plain editor level must report its completion but
// not that it was shown, while the preview reports both kinds of progress as the game does.
struct CountingDelegate final : play::GameLevelDelegate {
    void levelCompleted() override { ++completed; }
    void levelShown() override { ++shown; }
    int completed = 0;
    int shown = 0;
};

TEST_F(EditorLevel, ARobotWinsTheLevelAndTheWinIsReportedOnce)
{
    auto level = build(false);
    auto delegate = std::make_shared<CountingDelegate>();
    level->setDelegate(delegate);
    level->show();
    playtest::PlayRobot robot(*world, *level);
    ASSERT_TRUE(robot.play());
    // Play goes on well after the robot has finished, so the win has time to be reported and a
    // second report would also be counted.
    world->frames(600);
    EXPECT_EQ(delegate->completed, 1);
    EXPECT_EQ(delegate->shown, 0) << "no start analytics and no levelShown for a player's own level";
}

// What a played level reports, by event name: its parameters, or none.
std::optional<platform::AnalyticsParameters> reported(const fakes::RecordingAnalyticsClient::Log& log,
                                                      const std::string& event)
{
    // The first event of that name decides. One sent without parameters gives an empty set, so a
    // caller can tell it from an event that was never sent.
    for (const auto& e : log.events)
        if (e.name == event) return e.parameters ? e.parameters : platform::AnalyticsParameters{};
    return std::nullopt;
}

// A missing key comes back as a readable marker, so a failed comparison names the key instead of
// showing an empty text.
std::string parameter(const platform::AnalyticsParameters& parameters, const std::string& key)
{
    for (const auto& [k, v] : parameters)
        if (k == key) return v;
    return "<missing " + key + ">";
}

TEST_F(EditorLevel, APreviewReportsItsStartAndItsSolutionAsTheGamesOwnLevelsDo)
{
    auto& log = fakes::RecordingAnalyticsClient::install();
    // Level names are reported as the English table gives them.
    LocalizationHelper::setBundlePath(playtest::PlayTestWorld::shippedBundleFolder());
    // The game now runs in German, so an English name in the report must come from the English
    // table and not from the current language.
    LocalizationHelper::changeLanguageTo("de", false);
    playerMode(GameMode::Advanced);
    auto level = PDEditorLevelPreview::levelWithImage(leveltest::lineArt(), kThemeColour, true);
    world->scene().addChild(level);
    EXPECT_EQ(level->gameMode(), GameMode::Advanced) << "built as any editor level";
    auto delegate = std::make_shared<CountingDelegate>();
    level->setDelegate(delegate);
    level->show();
    // The loop ends as soon as the level is fully shown. The bound of 1200 frames turns a level
    // that never appears into a failed assertion instead of an endless test.
    for (int i = 0; i < 1200 && !level->isFullyShown(); ++i) world->frame();
    ASSERT_TRUE(level->isFullyShown());
    EXPECT_EQ(delegate->shown, 1);
    auto start = reported(log, analytics::kGameStartLevel);
    ASSERT_TRUE(start) << "no start report";
    EXPECT_EQ(parameter(*start, "level_name"), "level-name");
    EXPECT_EQ(parameter(*start, "level_id"), std::to_string(level->levelID()));
    EXPECT_EQ(parameter(*start, "levelpack_id"), std::to_string(level->levelPackID()));
    EXPECT_EQ(parameter(*start, "game_mode"), "Advanced");
    EXPECT_EQ(parameter(*start, "already_played"), "no");

    // Some play time has to pass before the hint, because the reported time must be above zero
    // even after it is cut to two decimals.
    world->frames(90);
    level->showHint();
    auto hint = reported(log, analytics::kIapUseSolution);
    ASSERT_TRUE(hint) << "no use-solution report";
    EXPECT_EQ(parameter(*hint, "level_name"), "level-name");
    const std::string time = parameter(*hint, "time");
    ASSERT_NE(time.find('.'), std::string::npos) << time;
    // Counts the characters after the point: "1.50" has length 4 with its point at 1, and 4 - 1 -
    // 1 = 2.
    EXPECT_EQ(time.size() - time.find('.') - 1, 2u) << "two decimals: " << time;
    EXPECT_GT(std::stod(time), 0.0);
    EXPECT_EQ(parameter(*hint, "left"), "0");
    // The client and the language tables are shared by the whole process, so later tests would
    // otherwise keep recording here and read German texts.
    platform::AnalyticsClient::setShared(nullptr);
    LocalizationHelper::reset();
}

// Takes the preview's steps with the plain level. Waiting until it is fully shown matters: before
// that, the lack of a start report would prove nothing.
TEST_F(EditorLevel, TheEditorsOwnLevelStaysSilent)
{
    auto& log = fakes::RecordingAnalyticsClient::install();
    auto level = build(false);
    level->show();
    for (int i = 0; i < 1200 && !level->isFullyShown(); ++i) world->frame();
    ASSERT_TRUE(level->isFullyShown());
    level->showHint();
    EXPECT_FALSE(reported(log, analytics::kGameStartLevel));
    EXPECT_FALSE(reported(log, analytics::kIapUseSolution));
    platform::AnalyticsClient::setShared(nullptr);
}

} // namespace
