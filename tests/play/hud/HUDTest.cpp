// The HUD on its own over the real art: the group selector's segments, the
// body buttons' destinations and single firing, the popups' figures, and the
// completion notifications with the animation switched off.
#include "GameWorld.h"

#include "engine/base/Director.h"
#include "frame/ui/PDScene.h"
#include "platform/host/NotificationCenter.h"
#include "play/hud/HUDGroupSelector.h"
#include "play/hud/HUDLevelCompletePopup.h"
#include "play/hud/HUDLevelPackCompletePopup.h"
#include "play/hud/HintButton.h"
#include "play/game/LevelCompleteAnimation.h"
#include "play/hud/NextLevelButton.h"
#include "play/game/WhiteSplash.h"

#include <gtest/gtest.h>

using namespace playtest;
using play::HUDLayer;

namespace {

// Stands in for the game scene and keeps the calls in order, so a test can check how often the HUD
// called as well as with what.
struct RecordingDelegate final : play::HUDLayerDelegate {
    std::vector<unsigned> groups;
    std::vector<int> levelSelections;
    void goBackToLevelSelectionScreen(int packID, const std::string&) override { levelSelections.push_back(packID); }
    void toggleGroupWithID(unsigned g) override { groups.push_back(g); }
};

class HUDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The atlases are loaded and in the scene before the HUD is built, because its sprites are
        // cut from them. The fixture keeps a reference so they last as long as the HUD.
        sheets = std::make_shared<PDScene>();
        sheets->loadTextureAtlases({"hud_global", "hud_game", "ingame_menu"});
        w.stage().scene().addChild(sheets);
        // Pack 2 is the number that comes back in the level selection call and in the routed pair
        // below.
        hud = HUDLayer::hudForLevelPack(2);
        hud->setDelegate(delegate);
        hud->setBackgroundFile("background_desk_architect");
        w.stage().scene().addChild(hud);
        w.frames(1);
    }
    // Declared first so that it is destroyed last, after the HUD and the sheets that live in its
    // scene.
    GameWorld w;
    std::shared_ptr<PDScene> sheets;
    play::HUDLayerRef hud;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(HUDTest, GroupSelectorSelectsTheSegmentUnderTheReleasePoint)
{
    auto two = hud->groupSelector(HUDLayer::kGroupSelectorTwoTag);
    auto three = hud->groupSelector(HUDLayer::kGroupSelectorThreeTag);
    hud->showPlandrelGroupSwitchWithGroups(1, 0);
    EXPECT_TRUE(two->isEnabled() && three->isEnabled()) << "one group changes nothing";

    hud->showPlandrelGroupSwitchWithGroups(3, -1);
    EXPECT_EQ(three->getSelectedIndex(), 3u) << "-1 is all groups";
    EXPECT_FALSE(two->isEnabled());
    // A group number beyond the last segment selects the first one instead of leaving the index
    // out of range.
    three->selectGroupWithID(7);
    EXPECT_EQ(three->getSelectedIndex(), 0u);
    // All groups is the segment after the last group, so its index is 2 on this selector and 3 on
    // the other.
    two->selectGroupWithID(-1);
    EXPECT_EQ(two->getSelectedIndex(), 2u);

    const float width = three->getContentSize().width;
    // With a zero width the release points below would coincide and prove nothing.
    ASSERT_GT(width, 0);
    struct Release {
        float x;
        unsigned index;
    };
    // Three groups make four segments, each a quarter wide: 0.26 falls in segment 1 and 0.74 in
    // segment 2. A point on a border, 0.5, belongs to the segment on its right, and the far edge
    // is held to 3 where plain division would give 4.
    for (Release r : {Release{0, 0}, Release{width, 3}, Release{width * 0.26f, 1}, Release{width * 0.74f, 2},
                      Release{width * 0.5f, 2}}) {
        three->setActivationPoint({r.x, 10});
        three->activate();
        EXPECT_EQ(three->getSelectedIndex(), r.index) << r.x;
    }
    // The delegate receives the raw segment index, 3 and not -1 for all groups, so turning it into
    // a group is left to the receiver. Choosing the selected segment again still reports, hence
    // the second 2.
    EXPECT_EQ(delegate->groups, (std::vector<unsigned>{0, 3, 1, 2, 2}));
    // A tap on the first segment through the touch path.
    hud->showPlandrelGroupSwitchWithGroups(3, -1);
    // Lets the selector reach its place, since the tap is aimed at where it is on screen.
    w.seconds(1);
    w.tapAt(*three, {width * 0.1f, three->getContentSize().height / 2});
    EXPECT_EQ(delegate->groups.back(), 0u);
}

TEST_F(HUDTest, LevelSelectLeadsToTheLevelsOrThePacksByTheLastButtonSet)
{
    auto select = std::dynamic_pointer_cast<play::NextLevelButton>(hud->button(HUDLayer::kLevelSelectButtonTag));
    auto next = std::dynamic_pointer_cast<play::NextLevelButton>(hud->button(HUDLayer::kNextLevelButtonTag));
    EXPECT_TRUE(next->isBlocked()) << "blocked until first shown";
    hud->showNextLevelButtonWithDelay(0);
    w.seconds(1.2f);
    w.tap(*select);
    EXPECT_EQ(delegate->levelSelections, std::vector<int>{2});
    w.tap(*select);
    // The button disarms itself on firing, so a double tap cannot leave the screen twice.
    EXPECT_EQ(delegate->levelSelections.size(), 1u) << "fires once per showing";

    // Showing the other button set arms the same button again and changes where it leads: straight
    // to the packs through the router, not through the delegate.
    hud->showBackToMenuButtonWithDelay(0);
    w.seconds(1.2f);
    w.tap(*select);
    w.seconds(1.5f);
    ASSERT_FALSE(w.routed.empty());
    EXPECT_EQ(w.routed.back(), std::make_pair(4, 2));
    EXPECT_EQ(delegate->levelSelections.size(), 1u);
}

TEST_F(HUDTest, PopupFiguresStarsFromTheRightAndThePackScoreLine)
{
    auto popup = hud->getChildByTag<play::HUDLevelCompletePopup>(HUDLayer::kLevelCompletePopupTag);
    auto full = [&](int i) { return popup->getChildByTag(play::HUDLevelCompletePopup::kFirstFullStarTag + i)->isVisible(); };
    // With n stars the slots from 3 - n upward are lit, so two stars light slots 1 and 2 and leave
    // slot 0 empty.
    const std::pair<unsigned, std::array<bool, 3>> cases[] = {
        {0, {false, false, false}}, {1, {false, false, true}}, {2, {false, true, true}}, {3, {true, true, true}}};
    for (const auto& [n, shown] : cases) {
        popup->setStars(n);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(full(i), shown[static_cast<std::size_t>(i)]) << n << " " << i;
    }
    auto pack = hud->getChildByTag<play::HUDLevelPackCompletePopup>(HUDLayer::kLevelPackCompletePopupTag);
    pack->setScore(0);
    EXPECT_FALSE(pack->getChildByTag(play::HUDLevelPackCompletePopup::kScoreLabelTag)->isVisible());
    // Without a score the praise line sits at 64; once a score is shown it moves up to 90 to make
    // room for the line.
    EXPECT_EQ(pack->getChildByTag(play::HUDLevelPackCompletePopup::kWellDoneLabelTag)->getPositionY(), 64);
    pack->setScore(1234);
    EXPECT_TRUE(pack->getChildByTag(play::HUDLevelPackCompletePopup::kScoreLabelTag)->isVisible());
    EXPECT_EQ(pack->getChildByTag(play::HUDLevelPackCompletePopup::kWellDoneLabelTag)->getPositionY(), 90);

    // A small score still counts up to itself within its second.
    hud->showLevelCompletePopupWithTotalScore(530, 30, 500, 1, 175, false);
    // Half a second before the count starts, its one second, and a small margin for frame steps.
    w.seconds(0.5f + 1.05f);
    EXPECT_EQ(popup->timeScoreCounter(), 30u);

    // Shown with auto-hide: up for the 4.2 s count and 3 s more.
    hud->showLevelCompletePopupWithTotalScore(5500, 4500, 1000, 2, 25, true);
    // Counting and waiting end at 7.2 seconds, so the popup is checked just before, at 7.0, and
    // just after, at 7.3.
    w.seconds(7.0f);
    EXPECT_TRUE(hud->isLevelCompletePopupVisible());
    w.seconds(0.3f);
    EXPECT_FALSE(hud->isLevelCompletePopupVisible());
}

TEST_F(HUDTest, WinNotificationsFlashAndHideTheControlsEvenWithoutTheAnimation)
{
    hud->disableCompletionAnimation();
    // The hint button has to be up first, at height 0, or its later drop below the screen edge
    // would show nothing.
    hud->showHintButton();
    w.seconds(0.6f);
    auto hint = hud->hintButton();
    EXPECT_EQ(hint->getPositionY(), 0);
    auto& centre = platform::NotificationCenter::shared();
    centre.postNotification("eventShowSplashScreen");
    centre.postNotification("eventLevelCompleteAnimation");
    // Six frames are enough for the flash to be near full opacity and too few for it to have
    // faded.
    w.frames(6);
    EXPECT_GT(hud->getChildByTag(HUDLayer::kWhiteSplashTag)->getOpacity(), 200);
    // Switching the animation off must suppress this node alone; the flash and the hiding of the
    // controls hang on the same notifications and still have to run.
    EXPECT_FALSE(hud->getChildByTag(HUDLayer::kCompleteAnimationTag)->isVisible());
    w.seconds(0.6f);
    EXPECT_LT(hint->getPositionY(), 0);
    EXPECT_FALSE(hint->isEnabled());
}
