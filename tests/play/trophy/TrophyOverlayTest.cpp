// The trophy award ceremony on a headless stage over the shipped art: where
// each piece is and how opaque at chosen moments of the opening and closing,
// that nothing can be tapped while it opens, that continue closes it and the
// delegate hears of it once, and the pieces the trophy room shares.
#include "GameWorld.h"

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/input/Menu.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/ui/PDScene.h"
#include "platform/host/DeviceProfile.h"
#include "play/trophy/HUDTrophyAnimation.h"
#include "play/trophy/HUDTrophyButtonContinue.h"
#include "play/trophy/HUDTrophyHeader.h"
#include "play/trophy/TrophyAward.h"
#include "play/trophy/TrophyBackgroundBlack.h"
#include "play/trophy/TrophyCurtainLeft.h"
#include "play/trophy/TrophyCurtainRight.h"
#include "play/trophy/TrophyIcon.h"
#include "play/trophy/TrophySpotlight.h"
#include "play/trophy/TrophyTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace playtest;
using play::HUDTrophyAnimation;

namespace {

// The tablet window. Node y counts up from the bottom edge, so H - 64 = 704 is a place 64 below
// the top.
constexpr float W = 1024, H = 768;
constexpr float kShowDelay = 0.8f;   // the HUD starts the ceremony this late

struct ClosedRecorder final : play::HUDTrophyAnimationDelegate {
    int closed = 0;
    void trophyAwardClosed() override { ++closed; }
};

// Progress of an eased movement that starts at `start` and lasts `length`.
float eased(float t, float start, float length, float rate)
{
    // The clamp gives 0 before the start and 1 after the end. A rate below 1 makes a slow start:
    // with rate 0.5 the exponent is 2, so halfway through the time only 0.25 of the way is
    // covered.
    float p = std::clamp((t - start) / length, 0.0f, 1.0f);
    return std::pow(p, 1 / rate);
}

class TrophyOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trophies' own sheet is deliberately not among these, because the tests check that
        // the overlay loads it and later unloads it.
        sheets = std::make_shared<PDScene>();
        sheets->loadTextureAtlases({"hud_global", "hud_game"});
        w.stage().scene().addChild(sheets);
        // Something to tap underneath the ceremony.
        auto item = engine::MenuItem::create([this](engine::MenuItem*) { ++tappedBelow; });
        // The item is as big as the window and anchored at its corner, so a tap anywhere would
        // count in `tappedBelow` unless something above takes it.
        item->setContentSize({W, H});
        auto below = engine::Menu::create({item});
        below->setPosition(0, 0);
        item->setAnchorPoint({0, 0});
        item->setPosition(0, 0);
        w.stage().scene().addChild(below);

        // Added after the menu so that it lies over it. The frame count starts at showWithDelay,
        // which makes frame 0 the moment -0.8 s on the ceremony's clock.
        overlay = HUDTrophyAnimation::awardTrophyWithID(3);
        w.stage().scene().addChild(overlay);
        overlay->setDelegate(recorder);
        overlay->showWithDelay(kShowDelay);
    }

    template <class T>
    std::shared_ptr<T> piece(int tag) const
    {
        return overlay->getChildByTag<T>(tag);
    }
    // Advances to `t` seconds after show (the award was asked for 0.8 s earlier).
    void advanceTo(float t)
    {
        // The target is an absolute frame number, so rounding does not add up from call to call: t
        // = 0.25 gives frame 63 and t = -0.5 gives frame 18. Times must not go backwards, since
        // only the difference is run.
        int target = static_cast<int>(std::lround((kShowDelay + t) * 60));
        w.frames(target - frame);
        frame = target;
    }
    void tapScreen(engine::Vec2 p)
    {
        // Touches count y from the top of the window and nodes from the bottom, so a node at y =
        // 100 is touched at 668. Press and release each get a frame of their own, and the two are
        // added to `frame` to keep advanceTo in step.
        w.stage().down(0, p.x, H - p.y);
        w.frames(1);
        w.stage().up(0, p.x, H - p.y);
        w.frames(1);
        frame += 2;
    }
    engine::Vec2 continueRestingPlace() const
    {
        // The button moves only up and down, so its x is already right while it hides; 100 is the
        // height it rises to.
        auto c = overlay->continueButton();
        return {c->getPositionX(), 100};
    }

    // Declared first and so destroyed last, after the fixture has let go of the nodes that live on
    // its stage.
    GameWorld w;
    std::shared_ptr<PDScene> sheets;
    play::HUDTrophyAnimationRef overlay;
    std::shared_ptr<ClosedRecorder> recorder = std::make_shared<ClosedRecorder>();
    int tappedBelow = 0;
    // Frames run since the ceremony was asked for. Only advanceTo and tapScreen keep it up to
    // date; after a direct call to w.frames or w.seconds it must be set by hand before advanceTo
    // is used again.
    int frame = 0;
};

struct Check {
    const char* what;
    float t;
    float expected;
    float tolerance;
};

} // namespace

TEST_F(TrophyOverlayTest, PiecesInDrawingOrderAtTheirRestingPlaces)
{
    std::vector<int> tags;
    for (const auto& c : overlay->getChildren()) tags.push_back(c->getTag());
    // Children run from the back to the front, so this list pins both which pieces exist and what
    // covers what.
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 5, 2, 3, 6, 7, 9}));
    auto left = piece<play::TrophyCurtainLeft>(HUDTrophyAnimation::kCurtainLeftTag);
    auto right = piece<play::TrophyCurtainRight>(HUDTrophyAnimation::kCurtainRightTag);
    ASSERT_TRUE(left && right);
    EXPECT_LE(left->boundingBox().maxX(), 0) << "wholly off-screen left";
    EXPECT_GE(right->boundingBox().minX(), W) << "wholly off-screen right";
    // A curtain with no picture would have zero width and could pass the off-screen check without
    // proving anything.
    EXPECT_GT(left->getContentSize().width, 0);
    auto icon = piece<play::TrophyIcon>(HUDTrophyAnimation::kIconTag);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->trophyID(), 3);
    EXPECT_FALSE(icon->isLocked());
    // The trophy stands 8 to the right of the window's centre line, unlike the spotlight, which is
    // centred; both are raised by the same 54.
    EXPECT_EQ(icon->getPosition(), (engine::Vec2{520, 320 + 54}));
    EXPECT_GT(icon->getContentSize().width, 0) << "the trophy's picture is in the bundle";
    auto spot = piece<play::TrophySpotlight>(HUDTrophyAnimation::kSpotlightTag);
    EXPECT_EQ(spot->getPosition(), (engine::Vec2{W / 2, 54}));
    auto bg = piece<play::TrophyBackgroundBlack>(HUDTrophyAnimation::kBackgroundTag);
    EXPECT_NEAR(bg->boundingBox().size.width, 2 * W, 0.5);
    EXPECT_NEAR(bg->boundingBox().size.height, 2 * H, 0.5);
    auto cont = overlay->continueButton();
    ASSERT_TRUE(cont);
    EXPECT_LT(cont->boundingBox().maxY(), 1) << "below the window";
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("trophies_hud_title_normal.png"), nullptr)
        << "the overlay loads its sheet";
}

TEST_F(TrophyOverlayTest, OpeningTimelineRunsAsTimed)
{
    auto bg = piece<engine::Node>(HUDTrophyAnimation::kBackgroundTag);
    auto left = piece<engine::Node>(HUDTrophyAnimation::kCurtainLeftTag);
    auto right = piece<engine::Node>(HUDTrophyAnimation::kCurtainRightTag);
    auto spot = piece<engine::Node>(HUDTrophyAnimation::kSpotlightTag);
    auto icon = piece<engine::Node>(HUDTrophyAnimation::kIconTag);
    auto header = piece<play::HUDTrophyHeader>(HUDTrophyAnimation::kHeaderTag);
    auto title = piece<engine::Node>(HUDTrophyAnimation::kTitleTag);
    auto cont = overlay->continueButton();
    // The label's height depends on its rendered text, so the header's hidden place is measured
    // and not written as a number.
    const float labelHeight = header->getChildByTag(play::HUDTrophyHeader::kLabelTag)->boundingBox().size.height;
    ASSERT_GT(labelHeight, 0);
    const float headerTop = H + labelHeight, headerDown = H - 64;
    const float contHidden = cont->getPositionY();

    // Before show nothing has moved, whatever the wait.
    w.frames(45);
    // 45 frames are 0.75 s, just inside the 0.8 s delay. The count is set by hand because w.frames
    // does not go through advanceTo.
    frame = 45;
    EXPECT_EQ(bg->getOpacity(), 0);
    EXPECT_EQ(left->getPositionX(), 0);

    struct Sample {
        float t;
        std::function<void(float)> check;
    };
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.25f, 2.5f, 2.75f, 3.0f, 3.25f, 3.75f, 4.0f,
                    4.5f, 5.25f, 6.0f, 6.75f}) {
        advanceTo(t);
        SCOPED_TRACE(t);
        // The background darkens evenly to 200 in the first second, about 3.3 a frame, so a
        // tolerance of 7 allows two frames of drift.
        EXPECT_NEAR(bg->getOpacity(), 200 * std::clamp(t, 0.0f, 1.0f), 7);
        // The curtains travel a fifth of the window, 204.8, between 0.5 and 1.5 s. At t = 1 the
        // eased share is about 0.44, which puts the left one near 91 and the right one near 933.
        EXPECT_NEAR(left->getPositionX(), W / 5 * eased(t, 0.5f, 1, 0.85f), 8);
        EXPECT_NEAR(right->getPositionX(), W - W / 5 * eased(t, 0.5f, 1, 0.85f), 8);
        // Spotlight and icon share one fade a second apart. At t = 1.5 the spotlight should be
        // near 64, a quarter of 255. The curve is steepest at its end, about 8.5 a frame, hence
        // the wide tolerance of 18.
        EXPECT_NEAR(spot->getOpacity(), 255 * eased(t, 1, 1, 0.5f), 18);
        EXPECT_NEAR(icon->getOpacity(), 255 * eased(t, 2, 1, 0.5f), 18);
        EXPECT_NEAR(header->getPositionY(), headerTop + (headerDown - headerTop) * eased(t, 2.5f, 0.5f, 0.5f), 16);
        // The title rises from -50 to 50 in half a second: at t = 3.75 it has done a quarter of
        // the way and stands at -25.
        EXPECT_NEAR(title->getPositionY(), -50 + 100 * eased(t, 3.5f, 0.5f, 0.5f), 14);
        EXPECT_EQ(header->getPositionX(), W / 2);
        EXPECT_EQ(title->getPositionX(), W / 2);
        // Between 5.5 and 6.5 s the button is on its way, so the sample at 6.0 leaves it
        // unchecked. Before that it must not have moved at all, hence the exact comparison.
        if (t < 5.5f) EXPECT_EQ(cont->getPositionY(), contHidden) << "the continue button waits below";
        if (t > 6.5f) EXPECT_NEAR(cont->getPositionY(), 100, 0.5) << "risen";
    }
    EXPECT_EQ(recorder->closed, 0) << "it waits for continue";
}

TEST_F(TrophyOverlayTest, TapsDoNothingWhileItOpensThenContinueClosesItOnce)
{
    const engine::Vec2 place = continueRestingPlace();
    // The moments run from before the ceremony starts, still inside the delay, to just before the
    // button begins to rise. Each one tries the button's future place and the middle of the
    // screen.
    for (float t : {-0.5f, 0.5f, 2.0f, 4.0f, 5.4f}) {
        advanceTo(t);
        tapScreen(place);
        tapScreen({W / 2, H / 2});
    }
    EXPECT_EQ(w.eventCount("Game - Click button"), 0);
    EXPECT_EQ(tappedBelow, 0) << "nothing under the ceremony can be touched";
    auto header = piece<engine::Node>(HUDTrophyAnimation::kHeaderTag);
    advanceTo(6.6f);
    // The early taps must not be remembered either: a stored tap would have sent the header back
    // up by now.
    EXPECT_NEAR(header->getPositionY(), H - 64, 0.5) << "still open";

    tapScreen(place);
    EXPECT_EQ(w.eventCount("Game - Click button"), 1);
    const auto* e = w.lastEvent("Game - Click button");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->parameters);
    EXPECT_EQ(e->parameters->front().first, "button");
    EXPECT_EQ(e->parameters->front().second, "Continue button");
    // The button is still close to its resting place a few frames after the first tap, so only its
    // own guard can keep this one from counting.
    tapScreen(place);
    EXPECT_EQ(w.eventCount("Game - Click button"), 1) << "the button fires once";
    w.seconds(1);
    tapScreen({W / 2, H / 2});
    EXPECT_EQ(tappedBelow, 0) << "nor while it closes";

    // Together with the second above this is 3.5 s, well past the 2 s that closing takes.
    w.seconds(2.5f);
    EXPECT_EQ(recorder->closed, 1);
    // The fixture still holds the overlay, so it can be asked for its parent after it has left the
    // scene.
    EXPECT_EQ(overlay->getParent(), nullptr) << "removed itself";
    EXPECT_EQ(tappedBelow, 0);
    // The same tap now gets through, which shows that the zeros above came from the ceremony and
    // not from a tap that missed the item.
    tapScreen({W / 2, H / 2});
    EXPECT_EQ(tappedBelow, 1) << "the screen is touchable again";
    EXPECT_EQ(recorder->closed, 1);
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("trophies_hud_title_normal.png"), nullptr)
        << "its sheet is unloaded at the end";
}

TEST_F(TrophyOverlayTest, ClosingTimelineRunsAsTimed)
{
    // Every opening movement is over by now, so each piece closes from its full resting value.
    advanceTo(7.0f);
    auto bg = piece<engine::Node>(HUDTrophyAnimation::kBackgroundTag);
    auto left = piece<engine::Node>(HUDTrophyAnimation::kCurtainLeftTag);
    auto right = piece<engine::Node>(HUDTrophyAnimation::kCurtainRightTag);
    auto spot = piece<engine::Node>(HUDTrophyAnimation::kSpotlightTag);
    auto icon = piece<engine::Node>(HUDTrophyAnimation::kIconTag);
    auto header = piece<play::HUDTrophyHeader>(HUDTrophyAnimation::kHeaderTag);
    auto title = piece<engine::Node>(HUDTrophyAnimation::kTitleTag);
    auto cont = overlay->continueButton();
    const float headerTop = header->hiddenPosition().y;

    // The tap's release (the second of its two frames) starts the closing.
    tapScreen(continueRestingPlace());
    // For example advanceTo(7.0) ends on frame 468 and the tap on 470, so closing counts from 469
    // and at(0.15) runs up to frame 478.
    int closeFrame = frame - 1;
    auto at = [&](float s) {
        int target = closeFrame + static_cast<int>(std::lround(s * 60));
        w.frames(target - frame);
        frame = target;
    };
    // The opening curve turned over: a piece leaves its full value slowly and drops fastest at the
    // end. Halfway through it still has 0.75 of it.
    auto down = [](float t, float start, float length, float rate) { return 1 - eased(t, start, length, rate); };
    for (float s : {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.05f, 1.2f, 1.4f, 1.6f, 1.85f}) {
        at(s);
        SCOPED_TRACE(s);
        EXPECT_NEAR(header->getPositionY(), (H - 64) + (headerTop - (H - 64)) * eased(s, 0, 0.5f, 0.5f), 16);
        EXPECT_NEAR(title->getPositionY(), 50 - 100 * eased(s, 0, 0.5f, 0.5f), 14);
        EXPECT_NEAR(icon->getOpacity(), 255 * down(s, 0, 1, 0.5f), 18);
        EXPECT_NEAR(spot->getOpacity(), 255 * down(s, 0.3f, 1, 0.5f), 18);
        // The curtains wait until 0.6 s and are gone at 1.1 s. At s = 0.75 three tenths of the
        // time have passed, so 0.91 of the 204.8 remains, about 186.
        EXPECT_NEAR(left->getPositionX(), W / 5 * down(s, 0.6f, 0.5f, 0.5f), 14);
        EXPECT_NEAR(right->getPositionX(), W - W / 5 * down(s, 0.6f, 0.5f, 0.5f), 14);
        // The background goes last, from 0.9 to 1.9 s, and evenly: at s = 1.4 it is at 100.
        EXPECT_NEAR(bg->getOpacity(), 200 * std::clamp(1 - (s - 0.9f), 0.0f, 1.0f), 7);
        if (s >= 0.8f) EXPECT_LT(cont->getPositionY(), -40) << "the continue button has sunk";
        EXPECT_EQ(recorder->closed, 0);
        EXPECT_EQ(overlay->getParent(), &w.stage().scene());
    }
    // Three frames past the 2 s mark. The last sample at 1.85 s found the delegate not yet told,
    // so the call falls between the two.
    at(2.05f);
    EXPECT_EQ(recorder->closed, 1) << "told 2 s after continue";
    EXPECT_EQ(overlay->getParent(), nullptr);
}

TEST(TrophyIconImages, LockedAlwaysShowsTheLockedPictureAndIdsOutsideHaveNone)
{
    GameWorld w;
    struct Case {
        int id;
        bool locked;
        const char* file;
    };
    // The locked flag wins over the id: 13 has its own picture when unlocked and the same one as 7
    // when locked, and even id 0 gets the locked picture.
    for (Case c : {Case{1, false, "trophy_facebook.png"}, Case{10, false, "trophy_allpacks.png"},
                   Case{13, false, "trophy_recommendation.png"}, Case{15, false, "trophy_halloween.png"},
                   Case{7, true, "trophy_locked.png"}, Case{13, true, "trophy_locked.png"},
                   Case{0, true, "trophy_locked.png"}, Case{0, false, ""}, Case{16, false, ""}}) {
        EXPECT_EQ(play::TrophyIcon::imageFileForTrophyWithID(c.id, c.locked), c.file) << c.id << c.locked;
        auto icon = play::TrophyIcon::iconForTrophyWithID(c.id, c.locked);
        EXPECT_EQ(icon->trophyID(), c.id);
        EXPECT_EQ(icon->isLocked(), c.locked);
        // A new icon is transparent until something fades it in, as the ceremony does from 2 s on.
        EXPECT_EQ(icon->getOpacity(), 0);
        EXPECT_EQ(icon->getContentSize().width > 0, *c.file != 0) << c.id;
    }
}

TEST(TrophyCurtains, ClosedCurtainsMeetInTheMiddleAndCloseInOneSecond)
{
    GameWorld w;
    auto left = play::TrophyCurtainLeft::curtainClosed();
    auto right = play::TrophyCurtainRight::curtainClosed();
    // The left curtain is placed by its right edge and the right one by its left edge, so the same
    // point for both means that they touch.
    EXPECT_EQ(left->getPosition(), (engine::Vec2{W / 2, 0}));
    EXPECT_EQ(right->getPosition(), (engine::Vec2{W / 2, 0}));
    auto opening = play::TrophyCurtainLeft::curtain();
    w.stage().scene().addChild(opening);
    opening->close(0);
    w.seconds(0.5f);
    EXPECT_GT(opening->getPositionX(), 0);
    EXPECT_LT(opening->getPositionX(), W / 2);
    // The two waits make 1.05 s, a few frames more than the closing needs, so the final place can
    // be compared exactly.
    w.seconds(0.55f);
    EXPECT_EQ(opening->getPositionX(), W / 2);
}

TEST(TrophyTitlePlate, LongerDescriptionsTakeTheBigPlateStretchedWhenWiderStill)
{
    GameWorld w;
    // No ceremony is built here to load the sheet, and without it both plates would have no size.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("trophies_hud_atlas.plist", "trophies_hud_atlas.png");
    auto plate = play::TrophyTitle::title();
    EXPECT_EQ(plate->getPosition(), (engine::Vec2{W / 2, -50}));
    auto big = plate->getChildByTag(play::TrophyTitle::kBigPlateTag);
    auto normal = plate->getChildByTag(play::TrophyTitle::kNormalPlateTag);
    auto comment = plate->getChildByTag(play::TrophyTitle::kCommentTag);
    ASSERT_GT(big->getContentSize().width, 0);
    ASSERT_GT(normal->getContentSize().width, 0);

    // Grows a description until its width passes `limit`.
    auto wider = [&](float limit) {
        // Each round sets the text before measuring it, so the result is the first text wider than
        // the limit, at most one word over. The plate is left showing that text.
        std::string text = "Win";
        for (plate->setHeaderText("T", text); comment->boundingBox().size.width <= limit;
             plate->setHeaderText("T", text))
            text += " win";
        return text;
    };
    plate->setHeaderText("Title", "Short");
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(big->isVisible());

    // This width lies above 322, where the normal plate gives way, and not above 444, up to which
    // the big plate fits unstretched.
    std::string medium = wider(322);
    plate->setHeaderText("T", medium);
    ASSERT_LE(comment->boundingBox().size.width, 444) << "the step of one word stays under 444";
    EXPECT_TRUE(big->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(big->getScaleX(), 1);

    std::string longText = wider(444);
    plate->setHeaderText("T", longText);
    const float width = comment->boundingBox().size.width;
    EXPECT_TRUE(big->isVisible());
    // Past 444 the plate grows with the text: a description 466 wide would need a scale of about
    // 1.05.
    EXPECT_NEAR(big->getScaleX(), width / 444, 1e-4);

    // The same plate is used again on purpose, since a scale left over from the long text would
    // show only on reuse.
    plate->setHeaderText("T", "Short again");
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(big->isVisible());
    EXPECT_EQ(big->getScaleX(), 1) << "the stretch is undone";
}

namespace {

// The engine set up for a device as the game's start does (its picture
// scale and the phone edition's folder), put back to the tablet afterwards.
struct DeviceEngine {
    explicit DeviceEngine(const std::string& name)
    {
        // The name must be one that DeviceProfile knows, as the result is used without a check.
        auto profile = platform::DeviceProfile::named(name);
        platform::DeviceProfile::setCurrent(*profile);
        auto& files = engine::FileUtils::shared();
        files.setContentScale(profile->contentScale());
        files.setEditionFolders(profile->isTablet() ? std::vector<std::string>{} : std::vector<std::string>{"phone"});
        // Textures already cached belong to the previous scale and folder; dropping them makes the
        // next load pick this device's pictures.
        engine::TextureCache::shared().removeAllTextures();
    }
    // Runs even when a failed ASSERT leaves the test early, so a phone's settings and pictures
    // never reach the tests that follow.
    ~DeviceEngine()
    {
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("tablet"));
        engine::FileUtils::shared().setContentScale(1);
        engine::FileUtils::shared().setEditionFolders({});
        engine::TextureCache::shared().removeAllTextures();
    }
};

} // namespace

TEST(TrophyOverlayPhones, PhoneLayoutAndTheFourInchPhonesFlushCurtains)
{
    struct Row {
        const char* device;
        engine::Size win;
        bool flush;
    };
    for (Row row : {Row{"tablet", {1024, 768}, false}, Row{"phone", {480, 320}, false},
                    Row{"phone-568", {568, 320}, true}}) {
        SCOPED_TRACE(row.device);
        GameWorld w;
        DeviceEngine device(row.device);
        engine::Director::shared().setWinSize(row.win);
        const bool tablet = std::string(row.device) == "tablet";
        const float raise = tablet ? 54 : 20;
        const float ww = row.win.width, hh = row.win.height;

        auto overlay = HUDTrophyAnimation::awardTrophyWithID(3);
        auto icon = overlay->getChildByTag(HUDTrophyAnimation::kIconTag);
        // The tablet has a fixed place, (520, 374), while the phones work from the window's
        // centre: 480x320 gives (240, 180) and 568x320 gives (284, 180).
        const engine::Vec2 iconPlace = tablet ? engine::Vec2{520, 320 + raise} : engine::Vec2{ww / 2, hh / 2 + raise};
        EXPECT_EQ(icon->getPosition(), iconPlace);
        EXPECT_GT(icon->getContentSize().width, 0) << "the trophy's picture for this screen";
        EXPECT_LT(icon->getContentSize().height, hh * 0.75f);
        EXPECT_EQ(overlay->getChildByTag(HUDTrophyAnimation::kSpotlightTag)->getPosition(), (engine::Vec2{ww / 2, raise}));
        auto header = overlay->getChildByTag<play::HUDTrophyHeader>(HUDTrophyAnimation::kHeaderTag);
        EXPECT_EQ(header->shownPosition(), (engine::Vec2{ww / 2, hh - (tablet ? 64 : 31)}));
        auto plate = overlay->getChildByTag<play::TrophyTitle>(HUDTrophyAnimation::kTitleTag);
        EXPECT_EQ(plate->shownPosition(), (engine::Vec2{ww / 2, tablet ? 50.0f : 25.0f}));
        auto left = overlay->getChildByTag<play::TrophyCurtainLeft>(HUDTrophyAnimation::kCurtainLeftTag);
        auto right = overlay->getChildByTag<play::TrophyCurtainRight>(HUDTrophyAnimation::kCurtainRightTag);
        // The open places scale with the window: a fifth is 96 on the 480 phone and 113.6 on the
        // 568 one.
        EXPECT_EQ(left->openPosition(), (engine::Vec2{ww / 5, 0}));
        EXPECT_EQ(right->openPosition(), (engine::Vec2{ww - ww / 5, 0}));

        auto closedLeft = play::TrophyCurtainLeft::curtainClosed();
        auto closedRight = play::TrophyCurtainRight::curtainClosed();
        if (row.flush) {
            // Here the picture is narrower than half the window, 284, so a curtain cannot reach
            // both the edge and the middle. It keeps to the edge, which puts the left one's
            // position at its own width and leaves a gap between the two.
            const float lw = closedLeft->getContentSize().width, rw = closedRight->getContentSize().width;
            ASSERT_GT(lw, 0) << "the phone's curtain picture";
            ASSERT_LT(lw, ww / 2) << "narrower than half the window";
            EXPECT_EQ(closedLeft->getPosition(), (engine::Vec2{lw, 0}));
            EXPECT_EQ(closedRight->getPosition(), (engine::Vec2{ww - rw, 0}));
            EXPECT_NEAR(closedLeft->boundingBox().minX(), 0, 1e-3) << "flush with the left edge";
            EXPECT_NEAR(closedRight->boundingBox().maxX(), ww, 1e-3) << "flush with the right edge";
        } else {
            EXPECT_EQ(closedLeft->getPosition(), (engine::Vec2{ww / 2, 0}));
            EXPECT_EQ(closedRight->getPosition(), (engine::Vec2{ww / 2, 0}));
        }
    }
}
