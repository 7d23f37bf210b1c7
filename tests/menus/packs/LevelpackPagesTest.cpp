// The pack screen's pages: layout, page records, swipes, arrows and dots,
// through the touch dispatcher and the frame step.
#include "MenusFixture.h"

#include "menus/packs/PDLevelpackSelectionHelper.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "play/tutorial/TutorialHighlightGameModes.h"

// Checks how the pack screen spreads its thumbnails over pages and how it moves between them by
// swipe, arrow and starting pack number. Pages lie side by side in one container whose x is minus
// the page number times the window width, so page 2 stands at two widths to the left. Tests of
// movement send touches, step frames until the slide is over, and then compare the page number
// with that x. The first and last page hold a card each, with the thumbnails between them.
class LevelpackPages : public MenusTest {
protected:
    // Steps only two frames, so tests that swipe let 60 more pass first. It can be called again
    // within a test: a new scene replaces the old one and the game state stays.
    PDLevelpackSelectionSceneRef open(int packNumber)
    {
        engine::Director::shared().runWithScene(PDLevelpackSelectionScene::sceneWithLevelPack(packNumber));
        frames(2);
        return screen<PDLevelpackSelectionScene>();
    }
    float pagesX(const PDLevelpackSelectionSceneRef& s) { return s->getPagesContainer()->getPositionX(); }
    // Returns the IDs in reading order. The upper row sorts by x alone and the lower row by x plus
    // 100000, which puts it last: with a width of 1024, the first thumbnail of page 1 gets 1266
    // and the one below it 101266.
    std::vector<std::uint32_t> realIDsOnPage(const PDLevelpackSelectionSceneRef& s, int page)
    {
        std::vector<std::pair<float, std::uint32_t>> found;
        for (const auto& t : s->getLevelpackThumbnails()) {
            engine::Vec2 p = t->getPosition();
            // The left edge belongs to the page and the right edge to the next one, so no
            // thumbnail is counted twice.
            if (p.x >= win().width * page && p.x < win().width * (page + 1))
                found.push_back({(p.y > win().height / 2 ? 0 : 100000) + p.x, t->realLevelpackID()});
        }
        std::sort(found.begin(), found.end());
        std::vector<std::uint32_t> ids;
        for (auto& f : found) ids.push_back(f.second);
        return ids;
    }
};

TEST_F(LevelpackPages, SpecialPacksFirstThenCatalogueOrderWithCardsAtBothEnds)
{
    auto s = open(1);
    ASSERT_TRUE(s);
    // 7 normal packs and the two special ones: more games, 8 thumbnails, 1 thumbnail, coming soon.
    EXPECT_EQ(s->totalPages(), 4);
    EXPECT_EQ(s->getNavigation()->pagesCount(), 4u);
    // The two special packs come first and take two of the eight places, which pushes pack 7 to a
    // page of its own.
    EXPECT_EQ(realIDsOnPage(s, 1), (std::vector<std::uint32_t>{999, 998, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(realIDsOnPage(s, 2), (std::vector<std::uint32_t>{7}));
    // The outer pages have no thumbnails, so their page numbers lead to the IDs of the cards that
    // fill them.
    EXPECT_EQ(s->getLevelpackIDFromPageNumber(0), 902);
    EXPECT_EQ(s->getLevelpackIDFromPageNumber(3), 901);
    auto moreGames = s->getLevelpackCardByID(902);
    auto comingSoon = s->getLevelpackCardByID(901);
    ASSERT_TRUE(moreGames && comingSoon);
    // A card stands in the middle of its page: half a width for page 0, three and a half for page
    // 3.
    EXPECT_FLOAT_EQ(moreGames->getPositionX(), win().width * 0.5f);
    EXPECT_FLOAT_EQ(comingSoon->getPositionX(), win().width * 3.5f);
    // Pack 1 stands third on page 1; the page is shown at once, without the swoosh.
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_FLOAT_EQ(pagesX(s), -win().width);
    EXPECT_EQ(audio->count("swoosh_short_high.mp3"), 0);
    // The special packs show their number of level files beside an arrow.
    auto saved = s->getLevelpackThumbnailByID(kSavedPosition);
    auto label = saved->getChildByTag<engine::LabelBMFont>(PDLevelpackThumbnail::kStarsLabelTag);
    // The player has no level files in this test, so the number is 0.
    EXPECT_EQ(label->getString(), "0");
}

TEST_F(LevelpackPages, GridPositionsOnTabletAndPhone)
{
    struct Case {
        const char* profile;
        std::vector<float> xs;
        std::vector<float> ys;
    };
    // Columns are 180 apart on the tablet and 90 on the phone, rows 210 and 105. The upper row
    // comes first because y grows upwards.
    for (const Case& c : {Case{"tablet", {242, 422, 602, 782}, {519, 309}},
                          Case{"phone", {105, 195, 285, 375}, {227.5f, 122.5f}}}) {
        SCOPED_TRACE(c.profile);
        useProfile(c.profile);
        PDLevelpackSelectionHelper::Thumbnails list;
        // Nine thumbnails are one more than a page holds, so the last has to start a second page.
        for (std::uint32_t i = 0; i < 9; ++i) list.push_back(PDLevelpackThumbnail::levelpackThumbnailWithID(i, std::nullopt));
        PDLevelpackCardOnPagePositionList records;
        // The 1 is the page on which the thumbnails begin, since page 0 is taken by a card. The
        // result counts only thumbnail pages, hence 2 and not 3.
        unsigned pages = PDLevelpackSelectionHelper::sortAndPositionThumbnails(list, win(), 1, records);
        EXPECT_EQ(pages, 2u);
        ASSERT_EQ(records.size(), 9u);
        for (int i = 0; i < 8; ++i) {
            // The remainder gives the column and the quotient the row: i = 5 is column 1, row 1,
            // which on the tablet is x 422 and y 309, moved right by one page.
            EXPECT_FLOAT_EQ(list[i]->getPositionX(), win().width + c.xs[i % 4]) << i;
            EXPECT_FLOAT_EQ(list[i]->getPositionY(), c.ys[i / 4]) << i;
            EXPECT_EQ(records[i]->getPageID(), 1u);
        }
        EXPECT_FLOAT_EQ(list[8]->getPositionX(), 2 * win().width + c.xs[0]);
        EXPECT_EQ(records[8]->getPageID(), 2u);
        // Exactly eight fill one page, and an empty list still counts one.
        list.resize(8);
        // Emptied before each call so that records from the previous layout cannot mix with the
        // new ones.
        records.clear();
        EXPECT_EQ(PDLevelpackSelectionHelper::sortAndPositionThumbnails(list, win(), 1, records), 1u);
        records.clear();
        EXPECT_EQ(PDLevelpackSelectionHelper::sortAndPositionThumbnails({}, win(), 1, records), 1u);
    }
}

// Packs 998, 999 and 1 share page 1, while 7 is the ninth thumbnail and so opens page 2. 500
// belongs to no pack here and lands on page 2, the last one with thumbnails. As a starting number
// 901 means page 0, although the card with ID 901 stands on page 3.
TEST_F(LevelpackPages, RouterPackNumbersPickThePage)
{
    struct Case {
        int packNumber;
        int page;
    };
    for (const Case& c : {Case{901, 0}, Case{998, 1}, Case{999, 1}, Case{1, 1}, Case{7, 2}, Case{500, 2}}) {
        SCOPED_TRACE(c.packNumber);
        auto s = open(c.packNumber);
        EXPECT_EQ(s->currentPage(), c.page);
        // Only two frames have passed, so the exact position shows that the start page is set
        // directly and not slid to.
        EXPECT_FLOAT_EQ(pagesX(s), -win().width * c.page);
    }
}

TEST_F(LevelpackPages, SwipePastAFifthOfTheWidthTurnsThePage)
{
    auto s = open(1);
    frames(60);
    float threshold = 0.2f * win().width;
    // Pins the window width at 1024, on which the distances in this test rest.
    EXPECT_FLOAT_EQ(threshold, 204.8f);

    // Exactly the threshold springs back, without the swoosh.
    swipe(-threshold);
    frames(60);
    // The comparison is strict: 204.8 is not enough, while the 214.8 swiped next is.
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_EQ(audio->count("swoosh_short_high.mp3"), 0);
    // Longer to the left turns to the next page, with the swoosh.
    swipe(-(threshold + 10));
    frames(60);
    EXPECT_EQ(s->currentPage(), 2);
    EXPECT_EQ(s->previousPage(), 1);
    // The page arrives by a slide, so half a point of tolerance is allowed.
    EXPECT_NEAR(pagesX(s), -2 * win().width, 0.5f);
    EXPECT_EQ(audio->count("swoosh_short_high.mp3"), 1);
    // To the right goes back.
    swipe(threshold + 10);
    frames(60);
    EXPECT_EQ(s->currentPage(), 1);
}

TEST_F(LevelpackPages, PagesFollowTheFingerWhileItMoves)
{
    auto s = open(1);
    frames(60);
    engine::Vec2 start{500, 384};
    touch(engine::TouchPhase::Began, start);
    frames(1);
    touch(engine::TouchPhase::Moved, {400, 384});
    frames(1);
    // The finger went 100 to the left, so the pages stand at -1124 after a single frame, with no
    // lag behind it.
    EXPECT_FLOAT_EQ(pagesX(s), -win().width - 100);
    touch(engine::TouchPhase::Ended, {400, 384});
    frames(60);
    // 100 is less than the 204.8 needed to turn, so lifting the finger brings page 1 back.
    EXPECT_NEAR(pagesX(s), -win().width, 0.5f);
}

// A long swipe at either end has no page to turn to but still plays the swoosh, unlike a swipe
// that is too short, which springs back silently.
TEST_F(LevelpackPages, SwipesPastEitherEndSpringBackWithTheSwoosh)
{
    auto s = open(901);
    frames(60);
    swipe(400);
    frames(60);
    EXPECT_EQ(s->currentPage(), 0);
    EXPECT_EQ(audio->count("swoosh_short_high.mp3"), 1);
    // This jump makes no sound of its own; otherwise the count at the end would be 3.
    s->navigateToPage(3, true);
    swipe(-400);
    frames(60);
    EXPECT_EQ(s->currentPage(), 3);
    EXPECT_EQ(audio->count("swoosh_short_high.mp3"), 2);
}

TEST_F(LevelpackPages, TwoFingersDoNotMoveThePages)
{
    auto s = open(1);
    frames(60);
    auto& d = engine::Director::shared().getTouchDispatcher();
    // Goes to the dispatcher directly so that both fingers arrive in the same call.
    d.touchesBegan({{0, {400, 384}}, {1, {600, 384}}});
    frames(1);
    // Both fingers travel 300, well past the turning distance, so it is the second finger and not
    // a short path that keeps the pages still.
    d.touchesMoved({{0, {100, 384}}, {1, {300, 384}}});
    frames(1);
    EXPECT_FLOAT_EQ(pagesX(s), -win().width);
    d.touchesEnded({{0, {100, 384}}, {1, {300, 384}}});
    frames(60);
    EXPECT_EQ(s->currentPage(), 1);
}

TEST_F(LevelpackPages, ACancelledTouchEndsTheSwipeWithoutATurn)
{
    auto s = open(1);
    frames(60);
    // The second argument ends the swipe with a cancel instead of a lift. A distance of 400 would
    // otherwise turn the page.
    swipe(-400, true);
    // The active flag has to drop on a cancel as well, or the pages would go on following a finger
    // that is no longer there.
    EXPECT_FALSE(s->touchesHandler()->isTouchActive());
    frames(60);
    EXPECT_EQ(s->currentPage(), 1);
    // The pages no longer follow the stale point of the lost finger.
    EXPECT_NEAR(pagesX(s), -win().width, 0.5f);
    // The next swipe starts clean.
    swipe(-300);
    frames(60);
    EXPECT_EQ(s->currentPage(), 2);
}

TEST_F(LevelpackPages, ArrowsAndDotsFollowThePage)
{
    auto s = open(901);
    frames(60);
    auto menu = s->getMenu();
    auto next = menu->getChildByTag<PDLevelpackNavigationButton>(PDLevelpackSelectionScene::kNextArrowTag);
    auto previous = menu->getChildByTag<PDLevelpackNavigationButton>(PDLevelpackSelectionScene::kPreviousArrowTag);
    ASSERT_TRUE(next && previous);
    EXPECT_TRUE(previous->isHidden());
    EXPECT_FALSE(next->isHidden());
    auto dots = s->getNavigation();
    // Each dot carries its page number as its tag, so the same number finds both.
    auto dot = [&](int i) { return dots->getChildByTag<PDLevelpackSelectionNavigationDisplayDot>(i); };
    EXPECT_TRUE(dot(0)->isPicked());

    for (int page = 1; page <= 3; ++page) {
        tapNode(next);
        // Lets the slide finish before the arrow is tapped again.
        frames(50);
        EXPECT_EQ(s->currentPage(), page);
        EXPECT_TRUE(dot(page)->isPicked());
        EXPECT_FALSE(dot(page - 1)->isPicked());
    }
    EXPECT_TRUE(next->isHidden());
    // Hiding and disabling are checked separately, since an arrow out of sight could still take a
    // tap.
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(countLogged("Level Packs - Click button", "button", "Next pack button"), 3);
    tapNode(previous);
    frames(50);
    EXPECT_EQ(s->currentPage(), 2);
    EXPECT_EQ(countLogged("Level Packs - Click button", "button", "Previous pack button"), 1);
}

// The finger lifts exactly where it went down, which the button alone would take for a press. The
// move of 5 points in between makes it a drag, and the click must be dropped before it is logged.
TEST_F(LevelpackPages, AnArrowPressedWhileDraggingDoesNothing)
{
    auto s = open(1);
    frames(60);
    auto next = s->getMenu()->getChildByTag(PDLevelpackSelectionScene::kNextArrowTag);
    engine::Vec2 at = centreOf(*next);
    touch(engine::TouchPhase::Began, at);
    frames(1);
    touch(engine::TouchPhase::Moved, {at.x - 5, at.y});
    frames(1);
    touch(engine::TouchPhase::Moved, at);
    frames(1);
    touch(engine::TouchPhase::Ended, at);
    frames(60);
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_FALSE(logged("Level Packs - Click button", "button", "Next pack button"));
}

TEST_F(LevelpackPages, ModeSwitchCarriesThePageForTheWayBack)
{
    struct Case {
        int page;
        // The number handed over with the change of screen. A thumbnail page gives the position of
        // its first thumbnail plus one, here 7 + 1 = 8; the card pages give 903 for page 0 and 902
        // for page 3.
        int packNumber;
    };
    // Page 1 starts with the player's own levels (catalogue position 7).
    for (const Case& c : {Case{0, 903}, Case{3, 902}, Case{1, kSavedPosition + 1}}) {
        SCOPED_TRACE(c.page);
        // Drops the visit recorded by the case before, so that exactly one is expected each time.
        visits.clear();
        auto s = open(1);
        s->navigateToPage(c.page, true);
        frames(30);
        tapNode(s->getGameModeSwitchButton());
        settle();
        ASSERT_EQ(visits.size(), 1u);
        EXPECT_EQ(visits[0].target, 10);
        EXPECT_EQ(visits[0].parameters.previousScene, 4);
        EXPECT_EQ(visits[0].parameters.levelPackID, c.packNumber);
    }
}

TEST_F(LevelpackPages, TheGameModeSwitchIsPointedOutOnceAfterThirtyStars)
{
    // Three stars a level until the game holds `stars`.
    auto collect = [&](int stars) {
        auto s = state();
        // Starts again from the first level on every call. Levels already completed keep their
        // stars, so going from 27 to 30 adds just the tenth level. The limit of 20 packs ends the
        // loop if the total cannot be reached.
        for (int p = 0; s->getTotalStarsForGame() < stars && p < 20; ++p)
            for (int l = 0; l < s->getTotalLevelsInLevelPackID(p) && s->getTotalStarsForGame() < stars; ++l) {
                s->markAsCompletedLevelWithID(l, p, false, false, false);
                s->setScore(3000, 5, l, p);
            }
        // The total is returned so that the caller can assert it was met exactly; at three stars a
        // level, only multiples of three can be.
        return s->getTotalStarsForGame();
    };
    auto hintOf = [](const PDLevelpackSelectionSceneRef& s) {
        // The hint is part of the scene even when it is not shown, so the tests ask whether it is
        // visible and not whether it exists.
        return s->getChildByTag<play::TutorialHighlightGameModes>(PDLevelpackSelectionScene::kHintTag);
    };
    ASSERT_EQ(collect(27), 27);
    auto first = open(1);
    ASSERT_TRUE(first && hintOf(first));
    EXPECT_FALSE(hintOf(first)->isVisible()) << "not with 27 stars";
    EXPECT_FALSE(state()->modesHintDisplayed());
    EXPECT_EQ(first->getChildren().back(), hintOf(first)) << "over the cards and thumbnails";

    ASSERT_EQ(collect(30), 30);
    auto second = open(1);
    ASSERT_TRUE(second && hintOf(second));
    EXPECT_TRUE(hintOf(second)->isVisible());
    // The flag is set as soon as the hint appears, not when it disappears.
    EXPECT_TRUE(state()->modesHintDisplayed());
    frames(60 * 5);
    EXPECT_FALSE(hintOf(second)->isVisible()) << "gone by itself";

    // The game still holds 30 stars, so only the stored flag can keep the hint hidden this time.
    auto third = open(1);
    ASSERT_TRUE(third && hintOf(third));
    EXPECT_FALSE(hintOf(third)->isVisible()) << "once per game state";
}
