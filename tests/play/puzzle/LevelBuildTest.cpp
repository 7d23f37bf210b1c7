// Building a level: groups per mode, pieces per group, saved progress (good
// and bad), tutorial start poses, placement of pieces, the show sequence.
#include "PlayRobot.h"
#include "PlayTestWorld.h"

#include "engine/nodes/SceneDump.h"
#include "play/puzzle/GameLevel.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/NotificationCenter.h"
#include "play/puzzle/PlayDevice.h"
#include "play/puzzle/PlaySettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

using namespace playtest;
using play::GameLevel;
using play::GameMode;
using play::SavedGroupState;
using play::SavedLevelProgress;

namespace {

constexpr float kPi = 3.14159265358979f;

// Each test gets its own world, but the settings provider is static and would outlive it. TearDown
// therefore clears the provider, or one test's mode would carry over into the next.
class LevelBuild : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<PlayTestWorld>(); }
    void TearDown() override { play::PlaySettings::setProvider({}); }

    // Call this before build(): the mode decides how many groups and whether a marker the level is
    // built with. The mode is captured by value because the provider runs long after this call has
    // returned.
    void useMode(GameMode mode)
    {
        play::PlaySettings::setProvider([mode] {
            play::PlaySettings s;
            s.gameMode = mode;
            return s;
        });
    }

    // Builds through the level's own factory and puts the result into the world's scene, so that
    // the world's frames and touches reach it. A null saved pointer means a fresh start. Tests
    // that build several levels in a loop remove each one again, so that the next case runs alone
    // in the scene.
    std::shared_ptr<GameLevel> build(int groups, const SavedLevelProgress* saved = nullptr, bool tutorial = false,
                                     unsigned step = 0)
    {
        auto level = GameLevel::levelWithData(kTestLevel, groups, {}, false, {}, tutorial, step, saved);
        world->scene().addChild(level);
        return level;
    }

    // Makes one group's saved state: the piece ids, the matrix flattened in its own storage order,
    // and the spin in degrees. The flat list lets a test compare it directly with what
    // getGroupsState() gives back.
    static SavedGroupState pose(std::vector<int> ids, const engine::Mat4& m, float spin)
    {
        SavedGroupState s;
        s.piecesIDs = std::move(ids);
        s.modelViewMatrix.assign(m.m.begin(), m.m.end());
        s.rotation2D = spin;
        return s;
    }

    std::unique_ptr<PlayTestWorld> world;
};

// Takes degrees and hands radians to the matrix: 90 becomes about 1.571.
engine::Mat4 rot(float degrees, float x, float y, float z) { return engine::Mat4::rotation(degrees * kPi / 180, x, y, z); }

} // namespace

TEST_F(LevelBuild, GroupsPerMode)
{
    struct Case {
        GameMode mode;
        int requested;
        std::size_t groups;
        bool marker;
    };
    // Only Pro listens to the requested count, and holds it between 2 and 3: 7 gives 3 groups and
    // 1 gives 2. Normal and Advanced make one group even when 3 are asked for, and only Normal has
    // a turn marker.
    for (Case c : {Case{GameMode::Normal, 3, 1, true}, Case{GameMode::Advanced, 3, 1, false},
                   Case{GameMode::Pro, 2, 2, false}, Case{GameMode::Pro, 3, 3, false},
                   Case{GameMode::Pro, 7, 3, false}, Case{GameMode::Pro, 1, 2, false}}) {
        useMode(c.mode);
        auto level = build(c.requested);
        EXPECT_EQ(level->plandrelGroups().size(), c.groups);
        EXPECT_EQ(level->plandrelGroups().front(), 333);
        // Group tags run on from 333, so the last one is 332 plus the count: with 3 groups that is
        // 335.
        EXPECT_EQ(level->plandrelGroups().back(), static_cast<int>(332 + c.groups));
        EXPECT_EQ(level->turnMarker() != nullptr, c.marker);
        EXPECT_NE(level->getChildByTag(331), nullptr);
        EXPECT_NE(level->getChildByTag(332), nullptr);
        world->scene().removeChild(level.get());
    }
}

TEST_F(LevelBuild, TutorialLevelsPlayNormalExceptStepFive)
{
    // Pro is set on purpose, so that a Normal result can only come from the tutorial rule and not
    // from the settings.
    useMode(GameMode::Pro);
    EXPECT_EQ(build(3, nullptr, true, 2)->gameMode(), GameMode::Normal);
    EXPECT_EQ(build(3, nullptr, true, 0)->gameMode(), GameMode::Normal);
    auto step5 = build(3, nullptr, true, 5);
    EXPECT_EQ(step5->gameMode(), GameMode::Pro);
    // Step 5 mixes two rules: the wide 6.72 of the tutorials for xy, and Pro's own 10 for z.
    EXPECT_FLOAT_EQ(step5->play().tolerance().xy, 6.72f);
    EXPECT_FLOAT_EQ(step5->play().tolerance().z, 10.0f);
}

TEST_F(LevelBuild, ContainerAndPiecesArePlacedFromTheLayout)
{
    useMode(GameMode::Advanced);
    auto level = build(1);
    auto c = level->container();
    EXPECT_EQ(c->getPosition(), (engine::Vec2{512, 384}));
    EXPECT_FLOAT_EQ(c->getVertexZ(), -330);
    auto group = level->groupAt(0);
    EXPECT_FLOAT_EQ(group->getScaleX(), 1.54f);
    // The expected numbers are read from the same layout file the level uses, so the test checks
    // the conversion and keeps working when the layout's numbers change.
    auto planes = play::PlanesFile::read(PlayTestWorld::bundleFolder() + "/" +
                                         play::PlanesFile::fileName(level->planesFileNumber()));
    ASSERT_EQ(group->getChildrenCount(), planes.size());
    // y and z flip, and the x turn changes sign.
    auto piece = std::dynamic_pointer_cast<play::PlandrelPiece>(group->getChildren().front());
    // The cast gives null for a child of another type, and the lines below dereference it.
    ASSERT_TRUE(piece);
    EXPECT_FLOAT_EQ(piece->getPositionX(), planes[0].position.x);
    EXPECT_FLOAT_EQ(piece->getPositionY(), -planes[0].position.y);
    EXPECT_FLOAT_EQ(piece->getVertexZ(), -planes[0].position.z);
    EXPECT_FLOAT_EQ(piece->get3DRotation().x, -planes[0].rotation.x);
    EXPECT_FLOAT_EQ(piece->get3DRotation().y, planes[0].rotation.y);
    EXPECT_EQ(piece->sprite()->getTag(), 11);
}

TEST_F(LevelBuild, PhonesHalveThePlacement)
{
    // The device has to be set before build(), because the placement is worked out while the level
    // is made.
    play::PlayDevice::setCurrent(play::PlayDevice{false, false, false});
    useMode(GameMode::Advanced);
    auto level = build(1);
    auto planes = play::PlanesFile::read(PlayTestWorld::bundleFolder() + "/" +
                                         play::PlanesFile::fileName(level->planesFileNumber()));
    auto piece = std::dynamic_pointer_cast<play::PlandrelPiece>(level->groupAt(0)->getChildren().front());
    // Positions are checked as half the layout's numbers with the same sign flips as on a tablet.
    // The container's depth and the group's scale are not halved; they have phone values of their
    // own, -220 and 1.737.
    EXPECT_FLOAT_EQ(piece->getPositionX(), planes[0].position.x * 0.5f);
    EXPECT_FLOAT_EQ(piece->getPositionY(), -planes[0].position.y * 0.5f);
    EXPECT_FLOAT_EQ(piece->getVertexZ(), -planes[0].position.z * 0.5f);
    EXPECT_FLOAT_EQ(level->container()->getVertexZ(), -220);
    EXPECT_FLOAT_EQ(level->groupAt(0)->getScaleX(), 1.737f);
    EXPECT_FLOAT_EQ(piece->sprite()->getScale(), 0.5f);
    // The device is static and TearDown does not touch it, so it is put back here; otherwise later
    // tests would build phone levels.
    play::PlayDevice::setCurrent(play::PlayDevice{});
}

TEST_F(LevelBuild, SavedStateRestoresMatrixAndSpinWithNoRandomTurn)
{
    useMode(GameMode::Advanced);
    // Two turns about different axes give a matrix that no single turn about X or Y produces, so a
    // lost or swapped factor would show.
    engine::Mat4 m = rot(40, 1, 0, 0) * rot(-25, 0, 1, 0);
    SavedLevelProgress saved;
    saved.time = 12.5f;
    saved.groups = std::vector{pose({1, 2, 3, 4, 5, 6}, m, 150)};
    auto level = build(1, &saved);
    // Frames run before the comparison, so a random turn or a drift added by the first updates
    // would be caught too.
    world->frames(3);
    auto g = level->groupAt(0);
    EXPECT_EQ(g->currentCalculatedMatrix(), m) << "exactly the saved numbers";
    EXPECT_FLOAT_EQ(g->rotation2D(), 150);
    EXPECT_EQ(g->getChildrenCount(), 6u) << "only the saved pieces are made";
    EXPECT_FLOAT_EQ(level->play().playTime(), 12.5f);
    // Closes the circle: what was loaded must come out again unchanged, or repeated saving and
    // loading would slowly move the pieces.
    auto state = level->getGroupsState();
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].modelViewMatrix, std::vector<float>(m.m.begin(), m.m.end()));
    EXPECT_FLOAT_EQ(state[0].rotation2D, 150);
    EXPECT_EQ(state[0].piecesIDs, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // The dump shows the same pose, as an outside robot reads it.
    nlohmann::json dump = engine::SceneDump::node(*g);
    ASSERT_TRUE(dump.contains("state"));
    EXPECT_FLOAT_EQ(dump["state"]["rotation2D"].get<float>(), 150);
    EXPECT_FLOAT_EQ(dump["state"]["matrix"][5].get<float>(), m.m[5]);
}

TEST_F(LevelBuild, SavedStatesThatDoNotFitStartAtRandomButKeepTheTime)
{
    useMode(GameMode::Pro);
    engine::Mat4 m = rot(10, 1, 0, 0);
    struct Case {
        const char* name;
        std::vector<SavedGroupState> groups;
    };
    // The list is taken whole or not at all. In the second case the first state has ordinary ids
    // and only the second names piece 900, yet both groups are expected to start at random.
    std::vector<Case> cases{
        {"more states than groups", {pose({1}, m, 5), pose({2}, m, 5), pose({3}, m, 5)}},
        {"ids the layout lacks", {pose({1, 2}, m, 5), pose({900}, m, 5)}},
        {"no pieces", {pose({}, m, 5), pose({}, m, 5)}},
    };
    for (const auto& c : cases) {
        SavedLevelProgress saved;
        saved.time = 3;
        saved.groups = c.groups;
        auto level = build(2, &saved);
        world->frames(2);
        EXPECT_FLOAT_EQ(level->play().playTime(), 3) << c.name;
        for (std::size_t i = 0; i < 2; ++i) {
            auto g = level->groupAt(i);
            EXPECT_NE(g->currentCalculatedMatrix(), m) << c.name << ": random start";
            // The pieces must then come from the layout and not from the rejected list, which in
            // the last case is empty.
            EXPECT_FALSE(g->piecesIDs().empty()) << c.name;
        }
        world->scene().removeChild(level.get());
    }
    // A time and no list: random poses, that time.
    SavedLevelProgress timeOnly;
    timeOnly.time = 8;
    auto level = build(2, &timeOnly);
    EXPECT_FLOAT_EQ(level->play().playTime(), 8);
    EXPECT_FALSE(level->groupAt(1)->piecesIDs().empty());
}

TEST_F(LevelBuild, SelectedGroupOnlyInProAndOnlyWhenItExists)
{
    struct Case {
        GameMode mode;
        int groups;
        int saved;
        int expect;
    };
    // With 3 groups the saved ids 0 to 2 are valid, and -1, meaning all groups together, is kept
    // as well. Anything else falls back to 0: id 2 with only 2 groups, 5, or -7. Outside Pro the
    // saved id is ignored, so Normal gives 0 for a saved 1.
    for (Case c : {Case{GameMode::Pro, 3, 2, 2}, Case{GameMode::Pro, 3, -1, -1}, Case{GameMode::Pro, 2, 2, 0},
                   Case{GameMode::Pro, 3, 5, 0}, Case{GameMode::Pro, 3, -7, 0}, Case{GameMode::Normal, 1, 1, 0}}) {
        useMode(c.mode);
        SavedLevelProgress saved;
        saved.selectedGroupID = c.saved;
        auto level = build(c.groups, &saved);
        EXPECT_EQ(level->currentGroup(), c.expect) << c.saved;
        world->scene().removeChild(level.get());
    }
}

TEST_F(LevelBuild, TutorialStartPoses)
{
    useMode(GameMode::Normal);
    // Step 1's start turn (90, 0) is 90 degrees about the screen's Y axis.
    auto step1 = build(1, nullptr, true, 1);
    world->frames(1);
    // For a turn about Y this entry is the cosine of the angle, and the cosine of 90 degrees is 0.
    // A turn about X would leave it at 1.
    EXPECT_NEAR(step1->groupAt(0)->currentCalculatedMatrix().at(0, 0), 0, 1e-5f);
    auto step2 = build(1, nullptr, true, 2);
    world->frames(1);
    // Step 2 is off only by its spin, so the 3D pose is already the solved one and the 140 degrees
    // are all that is left to do.
    EXPECT_EQ(step2->groupAt(0)->currentCalculatedMatrix(), engine::Mat4::identity());
    EXPECT_FLOAT_EQ(step2->groupAt(0)->rotation2D(), 140);
    EXPECT_FALSE(step2->useHintButton());
    auto step4 = build(1, nullptr, true, 4);
    EXPECT_TRUE(step4->useHintButton());
    EXPECT_FALSE(step4->play().countTime());
}

TEST_F(LevelBuild, RandomStartTurnsBetween30And180AboutEachAxis)
{
    useMode(GameMode::Advanced);
    // The start is random, so one draw proves little; thirty levels make a start below the lower
    // bound likely to show.
    for (int i = 0; i < 30; ++i) {
        auto level = build(1);
        world->frames(1);
        // One turn by sqrt(x² + y²) about (y, x, 0): the cosine of the turn is the matrix trace's share.
        const auto& m = level->groupAt(0)->currentCalculatedMatrix();
        // The trace of a rotation matrix is 1 + 2·cos(angle), whatever the axis. The smallest
        // start of 42.4 degrees has a cosine of about 0.738 and so a trace of about 2.477, which
        // the next line turns back into 42.4.
        float trace = m.at(0, 0) + m.at(1, 1) + m.at(2, 2);
        // Rounding can push the value slightly past 1 or -1, where acos would return NaN, hence
        // the clamp.
        float angle = std::acos(std::clamp((trace - 1) / 2, -1.0f, 1.0f)) * 180 / kPi;
        // sqrt(30² + 30²) = 42.4 at least; turns above 180 fold back, so only the lower bound is sharp.
        EXPECT_GE(angle, 42.4f - 0.01f);
        // The axis has no z part, so this entry is the cosine of the turn and equals 1 only at 0
        // or 360 degrees. The largest turn is sqrt(180² + 180²), about 254.6, so neither can
        // occur.
        EXPECT_EQ(m.at(2, 2) == 1.0f, false);
        world->scene().removeChild(level.get());
    }
}

TEST_F(LevelBuild, ShowSlidesInThenMarksFullyShown)
{
    useMode(GameMode::Normal);
    auto level = build(1);
    int started = 0;
    // The observer holds a reference to the local counter, so it has to be removed before the test
    // ends.
    platform::NotificationCenter::shared().addObserver(this, "startTutorial",
                                                       [&](const platform::Notification&) { ++started; });
    level->show();
    world->frame();
    EXPECT_FLOAT_EQ(level->getPositionX(), 2000);
    world->frames(200);
    EXPECT_TRUE(level->isFullyShown());
    EXPECT_FLOAT_EQ(level->getPositionX(), 0);
    EXPECT_EQ(started, 1);
    level->hide();
    // The flag drops inside hide() itself, before any frame has run, while the slide out to -2048
    // still needs the frames below.
    EXPECT_FALSE(level->isFullyShown());
    world->frames(61);
    EXPECT_FLOAT_EQ(level->getPositionX(), -2048);
    platform::NotificationCenter::shared().removeObserver(this);
}

TEST_F(LevelBuild, PauseStopsTimeAndTurning)
{
    useMode(GameMode::Advanced);
    auto level = build(1);
    level->markAsFullyShown();
    world->frames(30);
    // Time and turning need a fully shown level; without this check the test could pass just
    // because the level never ran.
    ASSERT_TRUE(level->isFullyShown());
    float t = level->play().playTime();
    level->pause();
    world->down(0, 300, 300);
    world->move(0, 500, 300);
    world->up(0, 500, 300);
    // Taken after the drag but before the next frames. Turning happens in the frame update, so a
    // drag that got through the pause would change the matrix during the 30 frames that follow.
    engine::Mat4 before = level->groupAt(0)->currentCalculatedMatrix();
    world->frames(30);
    EXPECT_EQ(level->groupAt(0)->currentCalculatedMatrix(), before);
    EXPECT_FLOAT_EQ(level->play().playTime(), t);
    level->resume();
    world->frames(1);
    EXPECT_GT(level->play().playTime(), t);
}

TEST_F(LevelBuild, DumpShowsTheLevelsStateByItsFieldNames)
{
    useMode(GameMode::Pro);
    auto level = build(3);
    // Selects the last group, so that "currentGroup" differs from the 0 of a fresh level and
    // proves that the live value is dumped.
    level->toggleGroupWithID(2);
    nlohmann::json dump = engine::SceneDump::node(*level);
    ASSERT_TRUE(dump.contains("state"));
    const auto& s = dump["state"];
    EXPECT_EQ(s["state"], 201);
    EXPECT_EQ(s["gameMode"], 3);
    EXPECT_EQ(s["currentGroup"], 2);
    EXPECT_EQ(s["tutorialLevelStep"], 0);
    // Neither show() nor a frame has run yet, which is why the level is not shown and its clock
    // stands at zero.
    EXPECT_EQ(s["fullyShown"], false);
    EXPECT_EQ(s["playTime"], 0.0);
}

TEST_F(LevelBuild, RealTwoFingerTouchesSpinWithoutTurning)
{
    useMode(GameMode::Advanced);
    auto level = build(1);
    level->markAsFullyShown();
    world->frames(20);
    ASSERT_TRUE(level->isFullyShown());
    auto g = level->groupAt(0);
    engine::Mat4 m = g->currentCalculatedMatrix();
    float spin = g->rotation2D();
    // One finger, then a second one later, then the second circles the first.
    world->down(0, 400, 400);
    world->frame();
    world->down(1, 600, 400);
    world->frame();
    // The second finger runs along a circle of radius 200 around the first in steps of 0.15 rad,
    // about 8.6 degrees, with a frame after each step.
    for (int i = 1; i <= 6; ++i) {
        float a = 0.15f * static_cast<float>(i);
        world->move(1, 400 + 200 * std::cos(a), 400 + 200 * std::sin(a));
        world->frame();
    }
    world->up(1, 400 + 200 * std::cos(0.9f), 400 + 200 * std::sin(0.9f));
    world->up(0, 400, 400);
    // Each frame covers a tenth of the remaining spin, so after 90 frames less than a thousandth
    // of it is left and the sum can be measured.
    world->frames(90);
    EXPECT_EQ(g->currentCalculatedMatrix(), m) << "no 3D turn from two fingers";
    // Six steps of 0.15 rad, each floored to hundredths (0.15 → 0.14 or 0.15):
    // the picture spins back by about 0.9 rad, clockwise in view space.
    float turned = std::remainder(g->rotation2D() - spin, 360.0f);
    // Flooring can lose up to 0.01 rad in each of the six steps, 0.06 rad or 3.44 degrees in all.
    // The tolerance of 3.5 degrees just covers that around the expected -51.6.
    EXPECT_NEAR(turned, -0.9f * 180 / kPi, 3.5f);
}

TEST_F(LevelBuild, NormalLevelsTakeTheInstalledTurnMarker)
{
    // Changes nothing but the class name, which is enough to tell this marker from the default
    // one.
    struct HudMarker final : play::TurnMarker {
        std::string className() const override { return "HudMarker"; }
    };
    GameLevel::setTurnMarkerFactory([] { return std::make_shared<HudMarker>(); });
    useMode(GameMode::Normal);
    auto level = build(1);
    ASSERT_TRUE(level->turnMarker());
    EXPECT_EQ(level->turnMarker()->className(), "HudMarker");
    // The level places the marker itself, at the same point as the container, whichever factory
    // made it.
    EXPECT_EQ(level->turnMarker()->getPosition(), (engine::Vec2{512, 384}));
    // The factory is static; an empty one brings the default marker back for the tests that
    // follow.
    GameLevel::setTurnMarkerFactory({});
}

TEST_F(LevelBuild, PhoneRotationFactorByDefault)
{
    play::PlayDevice::setCurrent(play::PlayDevice{false, false, false});
    // No provider is set here, so these are the defaults. They are worked out at each call, as
    // changing the device alone changes the factor.
    EXPECT_FLOAT_EQ(play::PlaySettings::current().rotationKoefficient, 0.036f);
    play::PlayDevice::setCurrent(play::PlayDevice{});
    EXPECT_FLOAT_EQ(play::PlaySettings::current().rotationKoefficient, 0.02f);
    EXPECT_FLOAT_EQ(play::PlaySettings::current().rotationSpeed, 1.0f);
}

TEST_F(LevelBuild, HintSolvesTheLevelAndScoresAs180Seconds)
{
    struct Case {
        GameMode mode;
        int groups;
        int score;
    };
    // The hint fixes the time at 180 seconds, so only the mode moves the score: Advanced gets one
    // and a half times Normal's 1900, and Pro gets double.
    for (Case c : {Case{GameMode::Normal, 1, 1900}, Case{GameMode::Advanced, 1, 2850}, Case{GameMode::Pro, 3, 3800}}) {
        useMode(c.mode);
        auto level = build(c.groups);
        level->markAsFullyShown();
        world->frames(30);
        ASSERT_TRUE(level->isFullyShown());
        level->showHint();
        EXPECT_TRUE(level->isInHintMode());
        // The groups reach the solved pose by 1.1 s (inside the tolerance a
        // little earlier), then more than 1.0 s held: never within the first
        // second, always by 1.1 s + 1.0 s and a frame or two.
        world->frames(60);
        EXPECT_FALSE(level->isCompleted());
        // Together with the 60 frames above this makes 128, about 2.13 s at 60 frames a second,
        // just past the latest moment for the win.
        world->frames(68);
        EXPECT_TRUE(level->isCompleted());
        EXPECT_TRUE(level->cheatUsed());
        EXPECT_EQ(level->getStarsCount(), 1);
        EXPECT_EQ(level->getScores(), c.score);
        world->scene().removeChild(level.get());
    }
}

TEST_F(LevelBuild, DeviceFollowsTheFramesProfileUnlessFixed)
{
    // The profile is static too, so the one found here is put back at the end.
    auto before = platform::DeviceProfile::current();
    // No fixed device means that PlayDevice follows the profile. A fixed one wins, as the last
    // check shows: a phone is reported while the profile still says tablet.
    play::PlayDevice::setCurrent(std::nullopt);
    auto phone = platform::DeviceProfile::named("phone");
    ASSERT_TRUE(phone);
    platform::DeviceProfile::setCurrent(*phone);
    EXPECT_FALSE(play::PlayDevice::current().tablet);
    auto tablet = platform::DeviceProfile::named("tablet");
    platform::DeviceProfile::setCurrent(*tablet);
    EXPECT_TRUE(play::PlayDevice::current().tablet);
    play::PlayDevice::setCurrent(play::PlayDevice{false, false, false});
    EXPECT_FALSE(play::PlayDevice::current().tablet);
    platform::DeviceProfile::setCurrent(before);
    play::PlayDevice::setCurrent(play::PlayDevice{});
}

TEST_F(LevelBuild, ACompletedLevelIgnoresTouchesAndStates)
{
    useMode(GameMode::Advanced);
    auto level = build(1);
    level->markAsFullyShown();
    world->frames(20);
    level->showHint();
    // Long enough for the hint to turn the group into place and for the hold time after it, so the
    // level completes without a touch.
    world->frames(140);
    ASSERT_TRUE(level->isCompleted());
    float t = level->play().playTime();
    engine::Mat4 m = level->groupAt(0)->currentCalculatedMatrix();
    world->down(0, 300, 300);
    world->move(0, 600, 500);
    world->up(0, 600, 500);
    // Neither call may take a completed level back to Paused or Menu; the state is checked after
    // the frames.
    level->pause();
    level->showMenu();
    world->frames(30);
    EXPECT_EQ(level->state(), play::LevelState::Completed);
    EXPECT_EQ(level->groupAt(0)->currentCalculatedMatrix(), m);
    EXPECT_FLOAT_EQ(level->play().playTime(), t);
}
