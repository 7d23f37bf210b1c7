// The trophy room: the entrance timeline, paging by arrows and swipes in the
// room's order, locked trophies, the title plate's sizes, the way out and
// the rebuild after a cloud sync.
#include "ShippedArtMenusTest.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/ui/Background.h"
#include "menus/trophies/TrophyBackground.h"
#include "menus/trophies/TrophyRoom.h"
#include "play/trophy/TrophyCurtainLeft.h"
#include "play/trophy/TrophyCurtainRight.h"
#include "play/trophy/TrophySpotlight.h"
#include "play/trophy/TrophyTitle.h"
#include "progress/state/GameState.h"

#include <nlohmann/json.hpp>

namespace {
// The room's order of trophy ids, and their English titles.
constexpr int kOrder[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 10, 1, 13};
// The ids run from 1 to 15 without gaps, so this is both the number of positions in the row and
// the highest id.
constexpr int kTrophyCount = 15;
// Indexed by trophy id, not by position, so slot 0 is a filler. Position 1 holds id 3, whose title
// is "Master Builder".
const char* const kEnglishTitles[] = {"",           "Social Butterfly", "First Steps",   "Master Builder", "Gadget Guru",
                                      "Knight of the Realm", "Decorated Veteran", "Star Voyager", "Engineer",
                                      "Road Master", "Grand Master",  "Santa's Helper", "Zookeeper",   "Good Friend",
                                      "Maestro",    "Pumpkin King"};
} // namespace

// The tests open the room, let frames pass, tap or swipe, and then read back positions, texts,
// sounds and logged events. Time is counted at 60 frames a second and rounded to the nearest
// frame, so 0.45 s is 27 frames.
class TrophyRoomTest : public ShippedArtMenusTest {
protected:
    // Runs a new scene on each call, so a test that changes the game state can call it again to
    // get a room built from the new state.
    TrophyRoomRef open()
    {
        runScreen(TrophyRoom::scene());
        return screen<TrophyRoom>();
    }
    // Seconds of frames.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static play::TrophyTitleRef plate(const TrophyRoomRef& r) { return r->getChildByTag<play::TrophyTitle>(TrophyRoom::kTitleTag); }
    // The tag must belong to a bitmap label of the plate, as the result is used without a check.
    static std::string plateText(const TrophyRoomRef& r, int tag)
    {
        return plate(r)->getChildByTag<engine::LabelBMFont>(tag)->getString();
    }
    // The current item counts downwards, 0 for the first trophy and -14 for the last, in step with
    // the row's move to the left. Negating it gives the position in the row.
    static int shownTrophy(const TrophyRoomRef& r) { return r->container()->getTrophyOnPosition(-r->currentItem())->trophyID(); }
    void tapArrow(const TrophyRoomRef& r, int tag) { tapNode(r->arrow(tag)); }
    // Collects the view events in the order they were logged, as pairs of trophy name and "locked"
    // or "unlocked". A parameter that is absent leaves its half of the pair empty.
    std::vector<std::pair<std::string, std::string>> viewedTrophies() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : analytics->events) {
            // Events without parameters are passed over before the pointer is followed.
            if (e.name != "Trophies - View trophy in trophies screen" || !e.parameters) continue;
            std::string name, locked;
            for (const auto& [k, v] : *e.parameters) {
                if (k == "trophy_name") name = v;
                if (k == "is_locked") locked = v;
            }
            out.emplace_back(name, locked);
        }
        return out;
    }
    // Changes the game state, not a room that is already open. The tests call it before opening a
    // room or have the room built again afterwards.
    void unlock(int id) { state()->setTrophy(static_cast<progress::TrophyID>(id), true); }
};

// Each stage is looked at shortly before and shortly after it should start: the curtains at 0.5 s,
// then the light, the trophies, and the plate last.
TEST_F(TrophyRoomTest, EntranceOpensCurtainsThenLightThenTrophiesThenPlate)
{
    auto r = open();
    ASSERT_TRUE(r);
    EXPECT_TRUE(logged("Trophies - Open trophies screen"));
    auto left = r->getChildByTag<play::TrophyCurtainLeft>(TrophyRoom::kLeftCurtainTag);
    auto right = r->getChildByTag<play::TrophyCurtainRight>(TrophyRoom::kRightCurtainTag);
    auto spotlight = r->getChildByTag<play::TrophySpotlight>(TrophyRoom::kSpotlightTag);
    auto first = r->container()->getTrophyOnPosition(0);
    // These are followed as pointers from here on, so a missing one must end the test.
    ASSERT_TRUE(left && right && spotlight && first);
    const float w = win().width;
    EXPECT_FLOAT_EQ(spotlight->getPositionY(), 40) << "raised above the stage floor";
    EXPECT_TRUE(r->arrow(TrophyRoom::kPreviousArrowTag)->isHidden());
    EXPECT_FALSE(r->arrow(TrophyRoom::kNextArrowTag)->isHidden());

    // The waits add up: the checks fall at 0.45, 0.55, 0.9, 1.1, 1.9, 2.1, 2.45, 2.55 and 3.55 s.
    // Changing one wait moves every later check.
    seconds(0.45f);
    // Closed curtains both stand at the middle of the screen and part from there.
    EXPECT_FLOAT_EQ(left->getPositionX(), w / 2) << "closed until 0.5 s";
    EXPECT_FLOAT_EQ(right->getPositionX(), w / 2);
    seconds(0.1f);
    EXPECT_LT(left->getPositionX(), w / 2);
    EXPECT_GT(right->getPositionX(), w / 2);
    seconds(0.35f);  // 0.9 s
    EXPECT_EQ(spotlight->getOpacity(), 0);
    seconds(0.2f);  // 1.1 s
    EXPECT_GT(spotlight->getOpacity(), 0);
    seconds(0.8f);  // 1.9 s
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_FLOAT_EQ(plate(r)->getPositionY(), -50);
    seconds(0.2f);  // 2.1 s
    EXPECT_GT(first->getOpacity(), 0);
    // The last position is tested as well as the first, so trophies still off screen must fade in
    // too.
    EXPECT_GT(r->container()->getTrophyOnPosition(kTrophyCount - 1)->getOpacity(), 0) << "every trophy shows";
    seconds(0.35f);  // 2.45 s
    EXPECT_FLOAT_EQ(plate(r)->getPositionY(), -50);
    seconds(0.1f);
    EXPECT_GT(plate(r)->getPositionY(), -50);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(plate(r)->getPositionY(), 50);
    // The open curtains rest a fifth of the width from either side: on a width of 1000 they would
    // stand at 200 and 800.
    EXPECT_FLOAT_EQ(left->getPositionX(), w / 5);
    EXPECT_FLOAT_EQ(right->getPositionX(), w - w / 5);
    EXPECT_EQ(spotlight->getOpacity(), 255);
}

TEST_F(TrophyRoomTest, ArrowsWalkTheTrophiesInTheRoomsOrderAndStopAtTheEnds)
{
    // One trophy near the start and the very last one are unlocked, so the walk logs both kinds.
    for (int id : {3, 13}) unlock(id);
    auto r = open();
    // Lets the entrance run before the first tap.
    seconds(3);
    // Drops what opening the room logged, so the counts below cover the taps alone.
    analytics->events.clear();
    // Starts with the trophy shown before any tap; fourteen taps then bring the list to the
    // fifteen ids of kOrder.
    std::vector<int> shown{shownTrophy(r)};
    for (int i = 1; i < kTrophyCount; ++i) {
        tapArrow(r, TrophyRoom::kNextArrowTag);
        seconds(1);
        shown.push_back(shownTrophy(r));
        // Each step moves the row one screen width to the left, so after the second tap it stands
        // at minus two widths.
        EXPECT_NEAR(r->container()->getPositionX(), -win().width * static_cast<float>(i), 0.5f) << i;
    }
    EXPECT_EQ(shown, std::vector<int>(std::begin(kOrder), std::end(kOrder)));
    EXPECT_TRUE(r->arrow(TrophyRoom::kNextArrowTag)->isHidden());
    EXPECT_FALSE(r->arrow(TrophyRoom::kPreviousArrowTag)->isHidden());
    EXPECT_EQ(countLogged("Trophies - Click button", "button", "Next trophy button"), kTrophyCount - 1);

    // Each step logged the trophy in English and whether it is locked.
    auto viewed = viewedTrophies();
    // A lower bound, since a step may log more than one view. The loop below looks for each
    // expected pair anywhere in the list and does not check the order.
    ASSERT_GE(viewed.size(), static_cast<std::size_t>(kTrophyCount - 1));
    for (int i = 1; i < kTrophyCount; ++i) {
        const int id = kOrder[i];
        bool found = false;
        for (const auto& v : viewed)
            found |= v == std::pair<std::string, std::string>{kEnglishTitles[id], id == 3 || id == 13 ? "unlocked" : "locked"};
        EXPECT_TRUE(found) << id;
    }

    // The last one is trophy 13; the walk back ends on trophy 2.
    for (int i = 1; i < kTrophyCount; ++i) {
        // Fourteen taps lead from item -14 back to item 0.
        tapArrow(r, TrophyRoom::kPreviousArrowTag);
        seconds(1);
    }
    EXPECT_EQ(r->currentItem(), 0);
    EXPECT_EQ(shownTrophy(r), 2);
    EXPECT_TRUE(r->arrow(TrophyRoom::kPreviousArrowTag)->isHidden());
    // Fourteen steps each way make 28 sounds. The count runs from the start of the test, so
    // opening the room must not play this sound.
    EXPECT_EQ(audio->count("swoosh_short_high.mp3"), 2 * (kTrophyCount - 1));
}

TEST_F(TrophyRoomTest, SwipesTurnPastAFifthOfTheWidthAndSpringBackAtTheEnds)
{
    auto r = open();
    seconds(3);
    const float w = win().width;
    // The steps build on each other, each starting from the item the last one left. The first
    // turns to item -1, the two short ones stay there, the fourth returns to 0, and the fifth
    // pulls against the start of the row and stays at 0.
    struct Step {
        float dx;
        int expectedItem;
    };
    // Left swipes go to the next trophy; short ones and swipes past the first spring back.
    for (const Step& s : {Step{-0.3f * w, -1}, Step{-0.19f * w, -1}, Step{0.19f * w, -1}, Step{0.3f * w, 0},
                          Step{0.3f * w, 0}}) {
        // The count covers the whole test, so each step compares it with its value before the
        // swipe.
        int swooshes = audio->count("swoosh_short_high.mp3");
        swipe(s.dx);
        seconds(1);
        EXPECT_EQ(r->currentItem(), s.expectedItem) << s.dx;
        EXPECT_NEAR(r->container()->getPositionX(), w * static_cast<float>(s.expectedItem), 0.5f) << s.dx;
        // The sound depends on the length of the swipe, not on whether the trophy changes: the
        // fifth step stays on item 0 and still expects one.
        const bool far = std::abs(s.dx) > TrophyRoom::kSwipeShare * w;
        EXPECT_EQ(audio->count("swoosh_short_high.mp3") - swooshes, far ? 1 : 0) << s.dx;
    }
    // On the last trophy a left swipe still swooshes and keeps trophy 13.
    for (int i = 0; i < kTrophyCount - 1; ++i) {
        // Fourteen long swipes lead from item 0 to the last trophy, with a pause after each for
        // the row to move.
        swipe(-0.3f * w);
        seconds(0.6f);
    }
    ASSERT_EQ(shownTrophy(r), 13);
    int swooshes = audio->count("swoosh_short_high.mp3");
    swipe(-0.3f * w);
    seconds(1);
    EXPECT_EQ(shownTrophy(r), 13);
    // 1 - 15 = -14, the lowest item; a further swipe must not go below it.
    EXPECT_EQ(r->currentItem(), 1 - kTrophyCount);
    EXPECT_EQ(audio->count("swoosh_short_high.mp3") - swooshes, 1);
    EXPECT_TRUE(r->arrow(TrophyRoom::kNextArrowTag)->isHidden());
}

TEST_F(TrophyRoomTest, TheRowFollowsTheFingerWhileItMoves)
{
    auto r = open();
    seconds(3);
    // The finger goes from 500 to 380 and the row must follow by the same -120 points. That is
    // less than a fifth of the width on a screen wider than 600 points, so letting go must not
    // turn the page.
    touch(engine::TouchPhase::Began, {500, 300});
    frames(1);
    touch(engine::TouchPhase::Moved, {380, 300});
    frames(1);
    EXPECT_TRUE(r->touchActive());
    EXPECT_NEAR(r->container()->getPositionX(), -120, 0.5f);
    // Lifted where it last was, so the release itself adds no movement.
    touch(engine::TouchPhase::Ended, {380, 300});
    frames(1);
    EXPECT_FALSE(r->touchActive());
    seconds(1);
    EXPECT_NEAR(r->container()->getPositionX(), 0, 0.5f) << "under a fifth of the width: back to the same trophy";
}

TEST_F(TrophyRoomTest, LockedTrophiesShowTheLockedTitleInTheCurrentLanguage)
{
    struct Case {
        const char* language;
        const char* locked;
        const char* firstTitle;
        const char* firstDescription;
    };
    for (const Case& c : {Case{"en", "Locked", "First Steps", "Finish the tutorial"},
                          Case{"de", "Gesperrt", "Erste Schritte", "Schließe die Einführung ab"}}) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        // The first language's run unlocks trophy 2, so without a new state the second would not
        // begin with it locked.
        freshGameState();
        auto r = open();
        auto icon = r->container()->getTrophyOnPosition(0);
        EXPECT_TRUE(icon->isLocked());
        EXPECT_EQ(icon->pictureName(), "trophy_locked.png");
        EXPECT_EQ(plateText(r, play::TrophyTitle::kTitleTag), c.locked);
        // The lock hides the title but not the description, which tells the player how to earn the
        // trophy; the same text is expected after unlocking.
        EXPECT_EQ(plateText(r, play::TrophyTitle::kCommentTag), c.firstDescription);

        unlock(2);
        // The room held so far was built while the trophy was locked, so a new one is opened to
        // read the new state.
        r = open();
        EXPECT_FALSE(r->container()->getTrophyOnPosition(0)->isLocked());
        EXPECT_EQ(r->container()->getTrophyOnPosition(0)->pictureName(), "trophy_tutorial.png");
        EXPECT_EQ(plateText(r, play::TrophyTitle::kTitleTag), c.firstTitle);
        EXPECT_EQ(plateText(r, play::TrophyTitle::kCommentTag), c.firstDescription);
        EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), c.language) << "analytics read English without switching";
        // The last event comes from the room just reopened. Its name must be the English one in
        // the German run too.
        EXPECT_EQ(viewedTrophies().back(), (std::pair<std::string, std::string>{"First Steps", "unlocked"}));
    }
}

TEST_F(TrophyRoomTest, ThePlateGrowsWithItsDescription)
{
    auto r = open();
    auto p = plate(r);
    auto big = p->getChildByTag(play::TrophyTitle::kBigPlateTag);
    auto normal = p->getChildByTag(play::TrophyTitle::kNormalPlateTag);
    auto comment = p->getChildByTag<engine::LabelBMFont>(play::TrophyTitle::kCommentTag);
    // Descriptions of growing width: the normal plate up to 322 points, the
    // big one up to 444, stretched beyond.
    std::string text;
    bool sawNormal = false, sawBig = false, sawStretched = false;
    // Adding one letter at a time makes the text pass through all three ranges of width.
    for (int n = 1; n < 120; ++n) {
        text += "m";
        p->setHeaderText("Title", text);
        const float width = comment->boundingBox().size.width;
        // A text of exactly 322 points still gets the normal plate.
        const bool expectBig = width > 322;
        EXPECT_EQ(big->isVisible(), expectBig) << width;
        EXPECT_EQ(normal->isVisible(), !expectBig) << width;
        // The stretch is the text's width over 444: a text of 666 points would scale the plate by
        // 1.5.
        if (width > 444) EXPECT_NEAR(big->getScaleX(), width / 444, 1e-3f) << width;
        else EXPECT_FLOAT_EQ(big->getScaleX(), 1) << width;
        // Records which ranges were reached, so the test cannot pass if a change of font makes the
        // widths miss one of them.
        sawNormal |= !expectBig;
        sawBig |= expectBig && width <= 444;
        sawStretched |= width > 444;
    }
    EXPECT_TRUE(sawNormal && sawBig && sawStretched);
}

TEST_F(TrophyRoomTest, BackClosesTheCurtainsAndCallsTheRouterAfterThem)
{
    auto r = open();
    seconds(3);
    tapNode(r->getChildByTag(TrophyRoom::kMenuTag)->getChildByTag(TrophyRoom::kBackButtonTag));
    EXPECT_TRUE(logged("Trophies - Click button", "button", "Back button"));
    // This wait and the next add up to 0.9 s, so the two checks stand on either side of 0.85 s.
    seconds(0.75f);
    EXPECT_FALSE(routerRequested()) << "not before 0.85 s";
    EXPECT_LT(plate(r)->getPositionY(), 50) << "the plate is going down";
    auto left = r->getChildByTag<play::TrophyCurtainLeft>(TrophyRoom::kLeftCurtainTag);
    // The left curtain rests at a fifth of the width when open and moves towards the middle to
    // close, so a larger x means it is on its way.
    const float leftX = left->getPositionX();
    EXPECT_GT(leftX, win().width / 5) << "the curtains are closing";
    seconds(0.15f);
    auto router = routerRequested();
    ASSERT_TRUE(router);
    EXPECT_EQ(router->parameters().targetScene, TargetScene::kMainMenu);
    EXPECT_EQ(router->getChildByTag<Background>(LoadingScene::kBackgroundTag)->backgroundImageFilename(),
              "background_desk_architect");
}

TEST_F(TrophyRoomTest, ACloudSyncRebuildsTheRoomOnItsFirstTrophy)
{
    auto r = open();
    seconds(3);
    // Leaves the first trophy, so that finding item 0 after the rebuild shows that the room really
    // started over.
    tapArrow(r, TrophyRoom::kNextArrowTag);
    seconds(1);
    ASSERT_EQ(shownTrophy(r), 3);
    ASSERT_TRUE(r->container()->getTrophyOnPosition(1)->isLocked());
    // The state must change before the notice is posted, as the rebuilt room is expected to show
    // it.
    unlock(3);  // merged from another device
    platform::NotificationCenter::shared().postNotification("iCloudSyncFinished");
    frames(2);
    auto router = routerRequested();
    ASSERT_TRUE(router);
    EXPECT_EQ(router->parameters().targetScene, TargetScene::kTrophyRoom);
    EXPECT_EQ(router->getChildByTag<Background>(LoadingScene::kBackgroundTag)->backgroundImageFilename(),
              "background_desk_architect");
    settle();
    auto again = screen<TrophyRoom>();
    ASSERT_TRUE(again);
    // The old room is still held by r, so a different pointer shows that a new one was built.
    ASSERT_NE(again, r);
    EXPECT_EQ(again->currentItem(), 0);
    EXPECT_FALSE(again->container()->getTrophyOnPosition(1)->isLocked());
}

TEST_F(TrophyRoomTest, EachProfileHasItsStageAndArrows)
{
    // The longer phone spreads the arrows by 568 / 480, which puts them at about 32.54 and 536.64;
    // the heights stay those of the other phones.
    struct Case {
        const char* profile;
        const char* phoneBackground;  // empty: the tablet's two-part background
        float previousX, nextX, arrowY, trophyY;
    };
    for (const Case& c : {Case{"tablet", "", 80, 940, 370, 360}, Case{"tablet-retina", "", 80, 940, 370, 360},
                          Case{"phone", "trophies_background.jpg", 27.5f, 453.5f, 155, 180},
                          Case{"phone-retina", "trophies_background-hd.jpg", 27.5f, 453.5f, 155, 180},
                          Case{"phone-568", "trophies_background-hd5.jpg", 27.5f * 568 / 480, 453.5f * 568 / 480, 155, 180}}) {
        SCOPED_TRACE(c.profile);
        // Drops the shared director of the case before, so each profile starts with its own
        // screen.
        engine::Director::resetShared();
        useProfileWithShippedArt(c.profile);
        auto r = open();
        ASSERT_TRUE(r);
        auto backgrounds = all<TrophyBackground>(r);
        if (*c.phoneBackground) {
            ASSERT_EQ(backgrounds.size(), 1u);
            EXPECT_EQ(backgrounds[0]->pictureName(), c.phoneBackground);
            EXPECT_NEAR(backgrounds[0]->boundingBox().size.width, win().width, 1) << "fills the screen";
        } else {
            EXPECT_TRUE(backgrounds.empty());
            EXPECT_EQ(all<Background>(r).size(), 1u);
        }
        EXPECT_NEAR(r->arrow(TrophyRoom::kPreviousArrowTag)->getPositionX(), c.previousX, 0.01f);
        EXPECT_NEAR(r->arrow(TrophyRoom::kNextArrowTag)->getPositionX(), c.nextX, 0.01f);
        EXPECT_NEAR(r->arrow(TrophyRoom::kNextArrowTag)->getPositionY(), c.arrowY, 0.01f);
        auto second = r->container()->getTrophyOnPosition(1);
        // Each trophy stands in the middle of its own screen width, so the second is at one and a
        // half: 720 on a width of 480.
        EXPECT_NEAR(second->getPositionX(), win().width * 1.5f, 0.01f);
        EXPECT_NEAR(second->getPositionY(), c.trophyY, 0.01f);
        EXPECT_GT(second->getContentSize().width, 0) << "the locked picture is there";
    }
}

// Runs without the fixture, so it points the localization at the bundle itself and resets it at
// both ends.
TEST(TrophyCatalogue, TitlesAndDescriptionsByIdWithNothingOutsideTheRange)
{
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
    // With Russian as the current language, a title fetched without a language can be told from
    // the English one.
    LocalizationHelper::changeLanguageTo("ru", false);
    for (int id = 1; id <= kTrophyCount; ++id) {
        EXPECT_EQ(TrophyRoom::getTitleForTrophyWithID(id, "en"), kEnglishTitles[id]) << id;
        EXPECT_FALSE(TrophyRoom::getTitleForTrophyWithID(id).empty()) << id;
        EXPECT_NE(TrophyRoom::getTitleForTrophyWithID(id), kEnglishTitles[id]) << "Russian title of " << id;
        EXPECT_FALSE(TrophyRoom::getCommentForTrophyWithID(id).empty()) << id;
    }
    // Asking for English titles by name must not have switched the current language.
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "ru");
    // The values next to the valid range on both sides, 0 and 16, and a negative one.
    for (int id : {0, 16, -1}) {
        EXPECT_EQ(TrophyRoom::getTitleForTrophyWithID(id), "") << id;
        EXPECT_EQ(TrophyRoom::getTitleForTrophyWithID(id, "en"), "") << id;
        EXPECT_EQ(TrophyRoom::getCommentForTrophyWithID(id), "") << id;
    }
    LocalizationHelper::reset();
}
