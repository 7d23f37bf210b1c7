// A robot plays whole levels through the real input path: touches into the
// engine's dispatcher, director frames, the level's own group toggle. Every
// mode (Pro with two and three groups) on each of the five plane layouts.
#include "PlayRobot.h"
#include "PlayTestWorld.h"

#include "platform/host/NotificationCenter.h"
#include "play/puzzle/GameLevel.h"
#include "play/puzzle/PlanesFile.h"
#include "play/puzzle/PlaySettings.h"
#include "play/puzzle/PlaySounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace playtest;
using play::GameLevel;
using play::GameMode;

namespace {

// The win-check tolerances (degrees) and the hold time, as the game's rules give them.
struct Rules {
    float xy, z;
};
Rules rulesFor(GameMode mode)
{
    switch (mode) {
    case GameMode::Advanced: return {2.7299998f, 13};
    case GameMode::Pro: return {2.1f, 10};
    default: return {4.2f, 20};
    }
}

bool groupInPlace(const play::Plandrel& g, Rules r)
{
    engine::Vec3 e = g.orientation().rotation3D();
    return g.isLoaded() && std::sqrt(e.x * e.x + e.y * e.y) <= r.xy && std::fabs(e.z) <= r.z
           && !g.isUpsideDownOrReversed();
}

struct Delegate final : play::GameLevelDelegate {
    int shown = 0, completed = 0;
    void levelShown() override { ++shown; }
    void levelCompleted() override { ++completed; }
};

struct RobotCase {
    const char* name;
    GameMode mode;
    int groups;
    bool shipped;   // the game's baked layouts and a real level, or the small test bundle
};

// A level of the shipped catalogue.
constexpr const char* kShippedLevel = "animals_bee";

class LevelRobot : public ::testing::TestWithParam<RobotCase> {};

} // namespace

TEST_P(LevelRobot, WinsOnEveryLayoutAfterTheHoldTimeOnce)
{
    const RobotCase c = GetParam();
    PlayTestWorld world(nullptr, c.shipped ? PlayTestWorld::shippedBundleFolder() : std::string());
    const char* levelName = c.shipped ? kShippedLevel : kTestLevel;
    play::PlaySettings::setProvider([&] {
        play::PlaySettings s;
        s.gameMode = c.mode;
        return s;
    });
    std::vector<std::string> effects;
    play::PlaySounds::setPlayer([&](const std::string& name, float, float, float) { effects.push_back(name); });
    int splashes = 0, completeAnimations = 0;
    int64_t packInNotification = -1;
    auto& centre = platform::NotificationCenter::shared();
    centre.addObserver(this, "eventShowSplashScreen", [&](const platform::Notification&) { ++splashes; });
    centre.addObserver(this, "eventLevelCompleteAnimation", [&](const platform::Notification& n) {
        ++completeAnimations;
        packInNotification = n.userInfo.getInt("levelPackID", -1);
    });

    std::set<int> layouts;
    int previousLayout = 0;
    const Rules rules = rulesFor(c.mode);
    for (int levelNumber = 0; levelNumber < 60 && layouts.size() < 5; ++levelNumber) {
        auto level = GameLevel::levelWithData(levelName, c.groups, {}, false, {}, false, 0, nullptr);
        ASSERT_TRUE(level->groupAt(0)->getChildrenCount() > 0) << "layout " << level->planesFileNumber() << " has planes";
        auto delegate = std::make_shared<Delegate>();
        level->setDelegate(delegate);
        level->setLevelPackID(3);
        ASSERT_NE(level->planesFileNumber(), previousLayout) << "the same layout twice in a row";
        previousLayout = level->planesFileNumber();
        layouts.insert(level->planesFileNumber());
        ASSERT_EQ(level->gameMode(), c.mode);
        ASSERT_EQ(level->plandrelGroups().size(), static_cast<std::size_t>(c.groups));
        for (std::size_t i = 0; i < level->plandrelGroups().size(); ++i)
            ASSERT_FALSE(level->groupAt(i)->piecesIDs().empty()) << "every group has pieces";

        world.scene().addChild(level);
        level->show();
        splashes = completeAnimations = 0;

        // Frames in which every group was in place, by the rules' own numbers;
        // Normal starts again when a group leaves 1.5 times its tolerance.
        int inPlaceFrames = 0;
        int inPlaceAtWin = -1;
        bool sawWin = false;
        PlayRobot robot(world, *level);
        robot.onFrame = [&] {
            bool all = true, farOff = false;
            for (std::size_t i = 0; i < level->plandrelGroups().size(); ++i) {
                auto g = level->groupAt(i);
                if (!g) return;
                all = all && groupInPlace(*g, rules);
                engine::Vec3 e = g->orientation().rotation3D();
                farOff = farOff || std::sqrt(e.x * e.x + e.y * e.y) > 1.5f * rules.xy;
            }
            if (level->isCompleted() && !sawWin) {
                sawWin = true;
                inPlaceAtWin = inPlaceFrames + (all ? 1 : 0);
                return;
            }
            if (sawWin) return;
            if (all) ++inPlaceFrames;
            else if (c.mode == GameMode::Normal && farOff) inPlaceFrames = 0;
        };
        ASSERT_TRUE(robot.play()) << c.name << " layout " << level->planesFileNumber();
        if (c.mode == GameMode::Pro) EXPECT_GT(robot.strokes(), 0);

        // More than 1.0 s of frames of 1/60 s in place: at least 60, and not
        // much more (the win does not wait for anything else).
        EXPECT_GE(inPlaceAtWin, 60) << "won before the hold time";
        EXPECT_LE(inPlaceAtWin, 62);
        EXPECT_EQ(splashes, 1);
        EXPECT_EQ(completeAnimations, 1);
        EXPECT_EQ(packInNotification, 3);
        EXPECT_TRUE(level->isRulersAnimationActive());

        // 2 s later the delegate hears of it, once; nothing more after that.
        // (The delay starts in the win's own frame.)
        world.frames(119);
        EXPECT_EQ(delegate->completed, 0);
        world.frames(2);
        EXPECT_EQ(delegate->completed, 1);
        EXPECT_FALSE(level->isRulersAnimationActive());
        world.frames(120);
        EXPECT_EQ(delegate->completed, 1);
        EXPECT_EQ(splashes, 1);
        EXPECT_EQ(delegate->shown, 1);
        EXPECT_EQ(level->state(), play::LevelState::Completed);
        world.scene().removeChild(level.get());
    }
    EXPECT_EQ(layouts.size(), 5u) << "every layout played";
    EXPECT_NE(std::find(effects.begin(), effects.end(), "camera_shutter_click.mp3"), effects.end());
    EXPECT_NE(std::find(effects.begin(), effects.end(), "swoosh_short_high.mp3"), effects.end());
    centre.removeObserver(this);
    play::PlaySettings::setProvider({});
    play::PlaySounds::setPlayer({});
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelRobot,
                         ::testing::Values(RobotCase{"Normal", GameMode::Normal, 1, false},
                                           RobotCase{"Advanced", GameMode::Advanced, 1, false},
                                           RobotCase{"ProTwoGroups", GameMode::Pro, 2, false},
                                           RobotCase{"ProThreeGroups", GameMode::Pro, 3, false},
                                           RobotCase{"ShippedNormal", GameMode::Normal, 1, true},
                                           RobotCase{"ShippedAdvanced", GameMode::Advanced, 1, true},
                                           RobotCase{"ShippedProTwoGroups", GameMode::Pro, 2, true},
                                           RobotCase{"ShippedProThreeGroups", GameMode::Pro, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SpunCase {
    const char* name;
    GameMode mode;
    bool markerSpin;
};

class SpunLevelRobot : public ::testing::TestWithParam<SpunCase> {};

} // namespace

// A level resumed turned and spun half around: the robot must spin it back,
// with two fingers (the host's mirrored pair) or, in Normal, with one finger
// from the turn marker once its rotate hint shows.
TEST_P(SpunLevelRobot, SpinsBackAndWins)
{
    const SpunCase c = GetParam();
    PlayTestWorld world;
    play::PlaySettings::setProvider([&] {
        play::PlaySettings s;
        s.gameMode = c.mode;
        return s;
    });
    engine::Mat4 m = engine::Mat4::rotation(0.5f, 1, 0.3f, 0);
    play::SavedGroupState state;
    state.piecesIDs = {1, 2, 3, 4, 5, 6};
    state.modelViewMatrix.assign(m.m.begin(), m.m.end());
    state.rotation2D = 160;
    play::SavedLevelProgress saved;
    saved.time = 4;
    saved.groups = std::vector{state};
    auto level = GameLevel::levelWithData(kTestLevel, 1, {}, false, {}, false, 0, &saved);
    world.scene().addChild(level);
    level->markAsFullyShown();

    bool sawRotateHint = false;
    PlayRobot robot(world, *level);
    robot.preferMarkerSpin(c.markerSpin);
    robot.onFrame = [&] {
        if (auto marker = level->turnMarker()) sawRotateHint = sawRotateHint || marker->isVisible();
    };
    ASSERT_TRUE(robot.play()) << c.name;
    if (c.markerSpin) {
        EXPECT_TRUE(sawRotateHint);
        EXPECT_GT(robot.markerSpins(), 0);
        EXPECT_EQ(robot.twists(), 0);
    } else {
        EXPECT_GT(robot.twists(), 0);
    }
    EXPECT_GT(level->play().playTime(), 4 + 1.0f) << "the clock went on from the saved time";
    play::PlaySettings::setProvider({});
}

INSTANTIATE_TEST_SUITE_P(Spins, SpunLevelRobot,
                         ::testing::Values(SpunCase{"AdvancedTwoFingers", GameMode::Advanced, false},
                                           SpunCase{"NormalTwoFingers", GameMode::Normal, false},
                                           SpunCase{"NormalMarker", GameMode::Normal, true}),
                         [](const auto& info) { return std::string(info.param.name); });
