// The ceremony and the snow inside the real game scene: the last level of a
// pack stages its trophy, taps do nothing while it opens, continue closes it
// and the game goes on to trophy 10 when every pack is done; only the
// Christmas pack snows.
#include "GameWorld.h"
#include "PlayRobot.h"

#include "play/hud/HUDLayer.h"
#include "play/trophy/HUDTrophyAnimation.h"
#include "play/trophy/HUDTrophyButtonContinue.h"
#include "play/snow/SnowAnimation.h"
#include "play/snow/SnowEffect.h"
#include "play/trophy/TrophyAward.h"
#include "play/trophy/TrophyIcon.h"
#include "progress/state/GameState.h"

#include <gtest/gtest.h>

using namespace playtest;
using play::HUDLayer;
using play::HUDTrophyAnimation;

namespace {

constexpr int kArchitecture = 2;   // pack number; its trophy is 3
constexpr int kChristmas = 9;
constexpr int kAllPacksTrophy = 10;

// Pack and level ids count from zero here. Each finished level opens the next one, so level id
// `upTo` is left open but not played: with upTo = 19, ids 0 to 18 are completed and 19 is ready to
// play.
void completePack(progress::GameState& s, int p, int upTo)
{
    for (int l = 0; l < upTo; ++l) {
        s.markAsCompletedLevelWithID(l, p, false, false, false);
        s.setScore(3000, 20, l, p);
        s.unblockLevelWithID(l + 1, p);
    }
}

class TrophyOverlayGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HUDTrophyAnimation::install();
        play::SnowAnimation::install();
    }
    void TearDown() override
    {
        // The makers are static and outlive the fixture, so they are emptied here; otherwise the
        // next test in the same binary would inherit them.
        play::TrophyAward::setMaker({});
        play::SnowEffect::setMaker({});
    }
    GameWorld w;
};

} // namespace

TEST_F(TrophyOverlayGameTest, PackTrophyThenAllPacksTrophyThenThePopup)
{
    auto& s = w.state();
    // One pack stops a level short, so that winning its last level finishes both that pack and the
    // whole set. The state knows this pack by the zero-based id 1, while openGame takes the number
    // 2 and a level number counted from one.
    for (int p = progress::GameState::kFirstThemedPack; p <= progress::GameState::kLastThemedPack; ++p)
        completePack(s, p, s.getTotalLevelsInLevelPackID(p) - (p == kArchitecture - 1 ? 1 : 0));
    const int last = s.getTotalLevelsInLevelPackID(kArchitecture - 1);
    ASSERT_NE(w.openGame(kArchitecture, last), nullptr);
    PlayRobot robot(w.stage(), *w.level());
    ASSERT_TRUE(robot.play());
    w.seconds(2.2f);

    auto award = w.hud()->getChildByTag<HUDTrophyAnimation>(HUDLayer::kTrophyAwardTag);
    ASSERT_NE(award, nullptr) << "the ceremony, not a stand-in";
    EXPECT_EQ(award->trophyID(), 3);
    EXPECT_EQ(award->getChildByTag<play::TrophyIcon>(HUDTrophyAnimation::kIconTag)->trophyID(), 3);
    EXPECT_EQ(w.hud()->getChildren().back(), award) << "topmost in the HUD";

    // Nothing under it can be touched while it opens.
    const int clicks = w.eventCount("Game - Click button");
    w.tap(*w.hud()->button(HUDLayer::kRestartButtonTag));
    w.seconds(3);
    w.tap(*w.hud()->button(HUDLayer::kRestartButtonTag));
    EXPECT_EQ(w.hud()->getChildByTag(HUDLayer::kTrophyAwardTag), award);
    EXPECT_EQ(w.eventCount("Game - Click button"), clicks);
    EXPECT_EQ(w.eventCount("Game - Restart level"), 0);

    // With the 3 s above this makes about 7.5 s of ceremony, by when the continue button has
    // finished rising and can be hit.
    w.seconds(4.5f);
    w.tap(*award->continueButton());
    EXPECT_EQ(w.eventCount("Game - Click button"), clicks + 1);
    // Closing takes 2 s, so this wait covers it and leaves the next ceremony just begun.
    w.seconds(2.2f);

    EXPECT_TRUE(s.isTrophyUnlocked(kAllPacksTrophy));
    auto second = w.hud()->getChildByTag<HUDTrophyAnimation>(HUDLayer::kTrophyAwardTag);
    ASSERT_NE(second, nullptr);
    // `award` still holds the first ceremony, so its address cannot be reused and different
    // pointers do mean a new object.
    EXPECT_NE(second, award);
    EXPECT_EQ(second->trophyID(), kAllPacksTrophy);
    // The popup has to wait until the last ceremony is closed, not just the first.
    EXPECT_FALSE(w.hud()->isLevelCompletePopupVisible());
    w.seconds(7.5f);
    w.tap(*second->continueButton());
    w.seconds(2.2f);
    EXPECT_EQ(w.hud()->getChildByTag(HUDLayer::kTrophyAwardTag), nullptr);
    EXPECT_TRUE(w.hud()->isLevelCompletePopupVisible());
}

namespace {

// Looks at direct children only and returns the first match, or null when the scene has no snow.
// The game keeps ownership, so the pointer is good only while the scene lives.
play::SnowAnimation* snowOf(play::Game& game)
{
    for (const auto& c : game.getChildren())
        if (auto* s = dynamic_cast<play::SnowAnimation*>(c.get())) return s;
    return nullptr;
}

} // namespace

TEST_F(TrophyOverlayGameTest, ChristmasPackSnowsAboveTheLevelBelowTheHUD)
{
    play::Game* game = w.openGame(kChristmas, 1);
    ASSERT_NE(game, nullptr);
    play::SnowAnimation* snow = snowOf(*game);
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->getZOrder(), 19);
    EXPECT_LT(game->getCurrentLevel()->getZOrder(), snow->getZOrder());
    EXPECT_GT(game->getChildByTag(play::Game::kHUDTag)->getZOrder(), snow->getZOrder());
    w.seconds(3);
    EXPECT_GE(snow->getChildrenCount(), 4u) << "it snows on the game's own frames";
}

TEST_F(TrophyOverlayGameTest, OtherPacksDoNotSnow)
{
    play::Game* game = w.openGame(kArchitecture, 1);
    ASSERT_NE(game, nullptr);
    // SetUp installs the snow here too, so its absence comes from the choice of pack and not from
    // a missing maker.
    EXPECT_EQ(snowOf(*game), nullptr);
}
