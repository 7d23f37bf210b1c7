// A level saved into the game's progress records and built again from them:
// the same poses, spin, selected group and clock; settings from the game state.
#include "PlayRobot.h"
#include "PlayTestWorld.h"

#include "frame/text/LocalizationHelper.h"
#include "play/puzzle/GameLevel.h"
#include "play/puzzle/PlayProgress.h"
#include "play/puzzle/PlaySettings.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"
#include "progress/state/LevelProgress.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace playtest;
using play::GameLevel;

// Plays a real level in a headless world, saves it into a progress record and builds a second
// level from that record to compare the two. The fixture wires up the global state first: a bundle
// with shipped data, a fresh game state, and the link through which play code reads settings and
// progress. Records are stored under the current game mode, so a test sets the mode before it
// saves or resumes. The last test reads the same global state for event details.
constexpr const char* kShippedLevel = "animals_bee";

namespace {

class PlayProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped layouts share their piece ids, so poses carry over
        // whichever layout the resumed level draws.
        world = std::make_unique<PlayTestWorld>(nullptr, PlayTestWorld::shippedBundleFolder());
        state = progress::GameState::init();
        progress::GameData::setGameState(state);
        // Links the play code to the game state, so PlaySettings::current() answers from the state
        // set just above.
        play::PlayProgress::install();
    }
    // These settings are process-wide and would outlive the fixture. Clearing them keeps one
    // test's state out of the next.
    void TearDown() override
    {
        play::PlaySettings::setProvider({});
        progress::GameData::setGameState(nullptr);
        progress::GameData::setLevelPacks({});
    }

    std::unique_ptr<PlayTestWorld> world;
    progress::GameStateRef state;
};

} // namespace

TEST_F(PlayProgressTest, SettingsComeFromTheGameState)
{
    state->setGameMode(progress::kGameModeAdvanced);
    state->setRotationKoefficient(0.036f);
    state->setRotationSpeed(1.5f);
    auto s = play::PlaySettings::current();
    EXPECT_EQ(s.gameMode, play::GameMode::Advanced);
    EXPECT_FLOAT_EQ(s.rotationKoefficient, 0.036f);
    EXPECT_FLOAT_EQ(s.rotationSpeed, 1.5f);
    // The state is changed after install() and after a first read, yet the next read sees it, so
    // the settings are fetched on request and not kept from the start.
    state->setGameMode(9);   // not a mode: Normal
    EXPECT_EQ(play::PlaySettings::current().gameMode, play::GameMode::Normal);
}

TEST_F(PlayProgressTest, ProLevelResumesWhereItWasLeft)
{
    state->setGameMode(progress::kGameModePro);
    // The null record asks for a fresh start with three groups. The second level below takes the
    // same arguments apart from the record.
    auto first = GameLevel::levelWithData(kShippedLevel, 3, {}, false, {}, false, 0, nullptr);
    world->scene().addChild(first);
    first->markAsFullyShown();
    world->frames(20);
    // Turn the second group a little, through the level.
    first->toggleGroupWithID(1);
    // A drag of 80 by 40 units with a frame between its events, so the level handles the touch in
    // separate frames. It goes to group 1 because that group was selected beforehand.
    world->down(0, 300, 300);
    world->frame();
    world->move(0, 380, 340);
    world->frame();
    world->up(0, 380, 340);
    world->frames(40);
    // The start is random, so this rules out that the drag happened to solve the level before it
    // is saved.
    ASSERT_FALSE(first->isCompleted());

    auto record = progress::LevelProgress::create();
    record->saveProgressForCurrentGameMode(first->getGroupsStateRecords(), first->play().playTime());
    record->setSelectedGroupID(first->currentGroup());
    ASSERT_TRUE(record->hasProgressForCurrentGameMode());
    // Taken with no frame since the records were made, so both describe the same moment. Another
    // frame in between could change the pose or the clock.
    auto left = first->getGroupsState();
    float leftAt = first->play().playTime();
    // Takes the first level off the stage so it gets no more frames or touches. The local pointer
    // keeps it alive.
    world->scene().removeChild(first.get());

    auto again = GameLevel::levelWithData(kShippedLevel, 3, {}, false, {}, false, 0, record.get());
    world->scene().addChild(again);
    world->frames(2);
    EXPECT_EQ(again->currentGroup(), 1);
    // The resumed level has not been marked as fully shown, and after two frames its clock still
    // stands exactly at the saved time.
    EXPECT_FLOAT_EQ(again->play().playTime(), leftAt);
    for (std::size_t i = 0; i < 3; ++i) {
        auto b = again->groupAt(i)->getState();
        // Matrices are compared exactly: saving and loading must not round the pose, and the
        // frames since then must not have turned it.
        EXPECT_EQ(b.modelViewMatrix, left[i].modelViewMatrix) << i;
        EXPECT_FLOAT_EQ(b.rotation2D, left[i].rotation2D) << i;
        // The same pieces, in the new layout's order.
        std::sort(b.piecesIDs.begin(), b.piecesIDs.end());
        std::sort(left[i].piecesIDs.begin(), left[i].piecesIDs.end());
        EXPECT_EQ(b.piecesIDs, left[i].piecesIDs) << i;
    }

    // The record of another mode is not this level's.
    state->setGameMode(progress::kGameModeNormal);
    EXPECT_FALSE(record->hasProgressForCurrentGameMode());
}

TEST_F(PlayProgressTest, AMissingEntryInTheRecordStartsAtRandom)
{
    state->setGameMode(progress::kGameModePro);
    auto first = GameLevel::levelWithData(kShippedLevel, 2, {}, false, {}, false, 0, nullptr);
    world->scene().addChild(first);
    world->frames(2);
    auto records = first->getGroupsStateRecords();
    ASSERT_EQ(records.size(), 2u);
    // A null entry stands for a group whose state is lost, while the entry for group 0 remains
    // whole.
    records[1] = nullptr;
    auto record = progress::LevelProgress::create();
    record->saveProgressForCurrentGameMode(records, 5);
    auto again = GameLevel::levelWithData(kShippedLevel, 2, {}, false, {}, false, 0, record.get());
    world->scene().addChild(again);
    world->frames(2);
    // The clock is restored even though the poses are not, so losing a group's state does not give
    // the player back the time already spent.
    EXPECT_FLOAT_EQ(again->play().playTime(), 5);
    // Group 0 starts afresh although its own entry was good: the saved states are used as a set or
    // not at all. Mixing old and new groups could leave pieces doubled or absent.
    EXPECT_NE(again->groupAt(0)->currentCalculatedMatrix(), first->groupAt(0)->currentCalculatedMatrix());
    EXPECT_FALSE(again->groupAt(1)->piecesIDs().empty());
}

TEST_F(PlayProgressTest, EventDetailsComeFromTheGameState)
{
    // The packs come first because the default state is built from them. That state then replaces
    // the empty one from SetUp, so it has to be set again.
    progress::GameData::setLevelPacks(progress::GameData::readLevelPacks(
        std::string(PlayTestWorld::shippedBundleFolder()) + "/" + progress::GameData::kCatalogueFileName));
    state = progress::GameState::defaultGameState(progress::GameData::getLevelPacks());
    LocalizationHelper::setBundlePath(PlayTestWorld::shippedBundleFolder());
    progress::GameData::setGameState(state);
    ASSERT_TRUE(progress::GameData::getLevelsPacksByID(1));
    state->addHints(3);
    auto level = GameLevel::levelWithData(kShippedLevel, 1, {}, false, {}, false, 0, nullptr);
    // The level is made from a name and does not learn its place in the catalogue that way. The
    // pack and level ids are what the details are looked up by.
    level->setLevelPackID(1);
    level->setLevelID(0);
    auto d = play::PlayProgress::logDetailsFor(*level);
    EXPECT_EQ(d.hintsLeft, static_cast<int>(state->hintsLeft()));
    EXPECT_FALSE(d.alreadyPlayed);
    // Storing a score is what turns the level into one already played. The details are a snapshot,
    // so they have to be requested again to show it.
    state->setScore(1234, 9.5f, 0, 0);
    EXPECT_TRUE(play::PlayProgress::logDetailsFor(*level).alreadyPlayed);
    EXPECT_FALSE(d.levelpackName.empty());
}
