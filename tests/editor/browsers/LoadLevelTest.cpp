// The load-level browser: pages of eight, reading only the shown page with
// at most three reads at once, cancelling on a page turn, bad files that
// still report back, delete mode and reopening a level in the editor.
#include "BrowserFixture.h"

#include "editor/widgets/LabelPlate.h"
#include "frame/ui/BackButton.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "menus/packs/PDLevelpackSelectionNavigationDisplay.h"

namespace {
// The page size is an int, like the results of count(), while the read limit is a size_t, like the
// sizes of the loading list and queue. Where the two are mixed the tests cast, or subtract in an
// order that stays positive.
constexpr int kPerPage = PDLoadLevel::kThumbnailsPerPage;
constexpr std::size_t kReads = PDLoadLevel::kMaxReads;
} // namespace

class LoadLevelBrowser : public BrowserTest {};

TEST_F(LoadLevelBrowser, TwentyLevelsMakeThreePagesAndOnlyTheShownOneIsRead)
{
    // The paths come back in the order the levels were written, and the list is checked against
    // them index by index.
    const auto paths = saveLevels(20);
    auto browser = openLoadLevel();
    ASSERT_TRUE(browser);
    // Twenty levels at eight a page give 8 + 8 + 4, so the third page is only half full and page
    // index 3 does not exist.
    EXPECT_EQ(browser->totalPages(), 3);
    const auto all = browser->getThumbnails();
    ASSERT_EQ(all.size(), 20u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->dataFilename(), paths[i]) << "oldest first";
        // The ids run from zero without gaps and equal the position in the list. The delete test
        // relies on the same rule after a level has gone.
        EXPECT_EQ(all[i]->getLevelpackID(), i);
    }
    EXPECT_EQ(browser->getThumbnailsFromPage(0).size(), 8u);
    EXPECT_EQ(browser->getThumbnailsFromPage(1).size(), 8u);
    EXPECT_EQ(browser->getThumbnailsFromPage(2).size(), 4u);
    EXPECT_TRUE(browser->getThumbnailsFromPage(3).empty());
    // The second page starts one window width to the right.
    EXPECT_NEAR(all[kPerPage]->getPositionX() - all[0]->getPositionX(), win().width, 1.0f);

    // Three reads out, the rest of the page waiting, nothing else touched.
    EXPECT_EQ(browser->loadingThumbnails().size(), kReads);
    // 8 - 3 = 5 thumbnails wait in the queue. Together with the three in flight they are the whole
    // first page, which leaves no room for one from another page.
    EXPECT_EQ(browser->loadingQueue().size(), kPerPage - kReads);
    for (int page : {1, 2}) {
        auto list = browser->getThumbnailsFromPage(page);
        // Both states are checked, because a thumbnail whose read had already finished would no
        // longer count as loading.
        EXPECT_EQ(count(list, &PDLoadLevelThumbnail::isLoading), 0) << page;
        EXPECT_EQ(count(list, &PDLoadLevelThumbnail::isLoaded), 0) << page;
    }
    readAll(*browser);
    // This is the peak over the whole run, so it also catches a fourth read started later, when
    // places free up and the queue moves on.
    EXPECT_EQ(browser->mostReadsAtOnce(), kReads);
    auto first = browser->getThumbnailsFromPage(0);
    EXPECT_EQ(count(first, &PDLoadLevelThumbnail::isLoaded), kPerPage);
    EXPECT_EQ(withPicture(first), kPerPage);
    // Index 4 is the fifth level. Its label is filled from the file that was read, and the saved
    // names count from one.
    auto name = first[4]->getChildByTag<engine::LabelBMFont>(PDLevelpackThumbnail::kNameLabelTag);
    EXPECT_EQ(name->getString(), "Level 5");
    for (int page : {1, 2}) EXPECT_EQ(count(browser->getThumbnailsFromPage(page), &PDLoadLevelThumbnail::isLoaded), 0);
    // Visibility is checked after some frames have run: the shown page must stay visible while its
    // neighbour is hidden, although both exist as nodes.
    frames(40);
    for (const auto& t : first) EXPECT_TRUE(t->isVisible());
    for (const auto& t : browser->getThumbnailsFromPage(1)) EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(logged(analytics::kEditorOpenLoadLevelMenu));
}

TEST_F(LoadLevelBrowser, TurningThePageCancelsReadsAndComingBackReadsAgain)
{
    saveLevels(20);
    auto browser = openLoadLevel();
    ASSERT_TRUE(browser);
    // The same thumbnail objects are kept for the whole test, so their states can be followed
    // through the cancel, the stay off the page and the second read.
    auto first = browser->getThumbnailsFromPage(0);
    // Without reads in flight the page turn would have nothing to cancel, and the checks below
    // would prove nothing.
    ASSERT_EQ(count(first, &PDLoadLevelThumbnail::isLoading), static_cast<int>(kReads));

    browser->navigateToNextPage();
    EXPECT_EQ(browser->currentPage(), 1);
    // The cancelled reads keep their places until they come back.
    EXPECT_EQ(count(first, &PDLoadLevelThumbnail::isCanceled), static_cast<int>(kReads));
    // The three cancelled reads still fill all three places, so none of the new page's eight can
    // start yet and all eight are found in the queue.
    EXPECT_EQ(browser->loadingThumbnails().size(), kReads);
    EXPECT_EQ(browser->loadingQueue().size(), static_cast<std::size_t>(kPerPage));
    readAll(*browser);
    frames(60);
    // A cancelled read that comes back must not mark its thumbnail as loaded, or the page would
    // hold state for a picture it never received.
    EXPECT_EQ(count(first, &PDLoadLevelThumbnail::isLoaded), 0);
    // The cancelled mark is cleared when the read returns. After that the thumbnail can be queued
    // afresh, which the way back to the first page depends on.
    EXPECT_EQ(count(first, &PDLoadLevelThumbnail::isCanceled), 0);
    EXPECT_EQ(withPicture(first), 0) << "no picture appears on the page left behind";
    for (const auto& t : first) EXPECT_FALSE(t->isVisible());
    auto second = browser->getThumbnailsFromPage(1);
    EXPECT_EQ(count(second, &PDLoadLevelThumbnail::isLoaded), kPerPage);
    // The peak includes the cancelled reads, so starting new ones beside them would show here as
    // more than three.
    EXPECT_LE(browser->mostReadsAtOnce(), kReads);

    browser->navigateToPreviousPage();
    readAll(*browser);
    EXPECT_EQ(count(first, &PDLoadLevelThumbnail::isLoaded), kPerPage);
    EXPECT_EQ(withPicture(first), kPerPage);
    // Leaving a page also drops what was fully read, the loaded state as well as the picture, so a
    // page has to be read again on each visit.
    EXPECT_EQ(count(second, &PDLoadLevelThumbnail::isLoaded), 0);
    EXPECT_EQ(withPicture(second), 0);
}

TEST_F(LoadLevelBrowser, ASwipeTurnsThePageAndReadsTheNewOne)
{
    // Ten levels leave two for the second page, which is the count expected after the swipe.
    saveLevels(10);
    auto browser = openLoadLevel();
    readAll(*browser);
    frames(5);
    // A negative distance moves the finger to the left, which leads to the next page. Half the
    // window's width is enough to turn it.
    swipe(-0.5f * win().width);
    EXPECT_EQ(browser->currentPage(), 1);
    readAll(*browser);
    EXPECT_EQ(count(browser->getThumbnailsFromPage(1), &PDLoadLevelThumbnail::isLoaded), 2);
    EXPECT_EQ(count(browser->getThumbnailsFromPage(0), &PDLoadLevelThumbnail::isLoaded), 0);
}

TEST_F(LoadLevelBrowser, BadFilesReportBackEmptyAndFreeTheirPlaces)
{
    // Three unreadable files first: they take the three places.
    writeJunk("level-1.pdlevel");
    writeJunk("level-2.pdlevel");
    writeJunk("level-3.pdlevel");
    const auto good = saveLevels(4);
    // In the list the junk files hold indexes 0 to 2 and the good levels 3 to 6, so the second
    // good level is all[4].
    const auto goneLater = good[1];
    auto browser = openLoadLevel();
    // Junk files are listed like levels, 3 + 4 = 7, because what is inside a file only comes to
    // light when it is read.
    ASSERT_EQ(browser->getThumbnails().size(), 7u);
    // Removed between listing and reading.
    std::filesystem::remove(goneLater);
    // If a failed read kept its place, the three junk files would block all three places and the
    // levels behind them would never be read.
    readAll(*browser);
    auto all = browser->getThumbnails();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(all[i]->isUnreadable());
        EXPECT_FALSE(all[i]->isLoading());
        EXPECT_FALSE(all[i]->getPicture());
        // The loading screen has to go after a failure too, or the card would look as if it were
        // still being read.
        EXPECT_FALSE(all[i]->isLoadingScreenShown());
    }
    EXPECT_TRUE(all[4]->isUnreadable()) << "the file that went";
    EXPECT_FALSE(all[4]->isLoadingScreenShown());
    // These are the good levels that are left, and they must load although the reads before and
    // between them failed.
    for (int i : {3, 5, 6}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(all[i]->isLoaded());
        EXPECT_FALSE(all[i]->isUnreadable());
        EXPECT_TRUE(all[i]->getPicture());
    }
    EXPECT_TRUE(browser->loadingQueue().empty());

    // An empty card opens nothing.
    frames(40);
    // This is a real touch on the middle of the card, so it also covers the way from the touch to
    // the thumbnail's button.
    tap(centreOf(*all[0]));
    settle();
    EXPECT_TRUE(visits.empty());
}

TEST_F(LoadLevelBrowser, ATappedLevelOpensInTheEditorButNotWhileItLoads)
{
    const auto paths = saveLevels(3);
    auto browser = openLoadLevel();
    auto all = browser->getThumbnails();
    // The click below only means something while this read is under way. No frames run between
    // this check and the click.
    ASSERT_TRUE(all[1]->isLoading());
    all[1]->invisibleButtonClicked();
    settle();
    EXPECT_TRUE(visits.empty()) << "a level still being read cannot be opened";

    // The second half starts with a new browser. There has been no visit so far, so the single one
    // counted below belongs to this tap.
    browser = openLoadLevel();
    tapLevelOnceRead(*browser, 1);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, TargetScene::kEditor);
    // The path may be absent, so its presence is asserted before it is read. An absent path stands
    // for a new level, as the back button's test shows.
    ASSERT_TRUE(visits[0].parameters.levelPath);
    EXPECT_EQ(*visits[0].parameters.levelPath, paths[1]);
    EXPECT_TRUE(logged(analytics::kEditorLoadLevel));
}

TEST_F(LoadLevelBrowser, BackLeadsToANewLevelInTheEditor)
{
    saveLevels(1);
    auto browser = openLoadLevel();
    browser->backToMenuButtonClicked();
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, TargetScene::kEditor);
    // The same target is used as for opening a saved level, and the missing path is what tells the
    // two apart.
    EXPECT_FALSE(visits[0].parameters.levelPath);
}

TEST_F(LoadLevelBrowser, ALongPressEntersDeleteModeAndDoneLeavesIt)
{
    saveLevels(3);
    auto browser = openLoadLevel();
    readAll(*browser);
    frames(40);
    auto all = browser->getThumbnails();
    // The press is on one level, but the mode belongs to the browser, so the loop below expects
    // every level to have joined.
    longPress(all[0]);
    EXPECT_TRUE(browser->inDeletionState());
    auto done = browser->getDoneButton();
    // The instruction fades rather than vanishing at once, so its opacity is checked after enough
    // frames for the fade to end.
    frames(70);
    EXPECT_TRUE(done->isVisible());
    EXPECT_EQ(browser->getInstruction()->getOpacity(), 0);
    for (const auto& t : all) {
        EXPECT_TRUE(t->inDeletionState());
        EXPECT_TRUE(t->getDeleteButton()->isVisible());
        // The wobble is an action that runs on the icon under a fixed tag. Looking the tag up
        // tells whether it runs, without measuring any movement.
        EXPECT_TRUE(t->getIcon()->getActionByTag(PDLoadLevelThumbnail::kWobbleActionTag));
    }
    // No level opens in delete mode.
    tap(centreOf(*all[2]));
    settle();
    EXPECT_TRUE(visits.empty());

    tapNode(done);
    frames(70);
    EXPECT_FALSE(browser->inDeletionState());
    EXPECT_FALSE(done->isVisible());
    // The instruction returns to its resting opacity, which differs between profiles and need not
    // be full.
    EXPECT_EQ(browser->getInstruction()->getOpacity(), PDLoadLevel::kInstructionOpacity);
    for (const auto& t : all) {
        EXPECT_FALSE(t->inDeletionState());
        EXPECT_FALSE(t->getDeleteButton()->isVisible());
        EXPECT_FALSE(t->getIcon()->getActionByTag(PDLoadLevelThumbnail::kWobbleActionTag));
        // An action stopped in mid-swing leaves its node at the angle it had reached, so the icon
        // must be turned back to zero as well.
        EXPECT_FLOAT_EQ(t->getIcon()->getRotation(), 0);
    }
}

TEST_F(LoadLevelBrowser, DeletingOnAFullPageBringsTheNextPagesFirstLevelOver)
{
    // Nine levels fill the first page and put one on the second. Deleting one from the first
    // leaves eight, and with them a single page.
    const auto paths = saveLevels(9);
    auto state = progress::GameData::getGameState();
    // The level gets a statistics entry first, and the assertion makes sure it is there. Otherwise
    // finding none after the deletion would prove nothing.
    state->addLevelToCustomStatsWithFilename(paths[2]);
    state->markAsCompletedLevelWithFilename(paths[2], false, false, false);
    ASSERT_NE(progress::GameData::getGameState()->customLevelWithFilename(paths[2]), nullptr);
    auto browser = openLoadLevel();
    readAll(*browser);
    frames(40);
    longPress(browser->getThumbnails()[0]);
    frames(40);
    // The cross takes the touch before the level under it.
    tapNode(browser->getThumbnails()[2]->getDeleteButton());
    frames(5);
    EXPECT_FALSE(std::filesystem::exists(paths[2]));
    EXPECT_EQ(progress::GameData::getGameState()->customLevelWithFilename(paths[2]), nullptr) << "statistics go too";
    EXPECT_TRUE(logged(analytics::kEditorLevelDeleted));
    // One touch must do one thing: deleting through the cross may not also open the level that
    // lies under it.
    EXPECT_TRUE(visits.empty());
    auto all = browser->getThumbnails();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(browser->totalPages(), 1);
    // The ninth level, paths[8], closes the gap and becomes index 7, the last place on the first
    // page.
    EXPECT_EQ(all[7]->dataFilename(), paths[8]);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->getLevelpackID(), i) << "ids close up";
    readAll(*browser);
    EXPECT_TRUE(all[7]->isLoaded()) << "the level that moved onto the page is read";
    // This level stood on the second page when delete mode began, and it must not look different
    // from its new neighbours.
    EXPECT_TRUE(all[7]->inDeletionState()) << "and joins delete mode";
    EXPECT_EQ(browser->getNavigation()->pagesCount(), 1u);
}

TEST_F(LoadLevelBrowser, DeletingTheLastLevelOfTheLastPageMovesBackAPage)
{
    const auto paths = saveLevels(9);
    auto browser = openLoadLevel();
    browser->navigateToPage(1, true);
    readAll(*browser);
    frames(40);
    auto last = browser->getThumbnailsFromPage(1);
    // The ninth level is alone on page index 1, so deleting it empties the page that is being
    // shown.
    ASSERT_EQ(last.size(), 1u);
    longPress(last[0]);
    frames(40);
    tapNode(last[0]->getDeleteButton());
    EXPECT_FALSE(std::filesystem::exists(paths[8]));
    // Page index 1 no longer exists after the deletion, so the browser has to move to page 0
    // rather than stay on a page without levels.
    EXPECT_EQ(browser->currentPage(), 0);
    EXPECT_EQ(browser->totalPages(), 1);
    readAll(*browser);
    // The first page was not the shown one before, so its eight levels have to be read now.
    EXPECT_EQ(count(browser->getThumbnailsFromPage(0), &PDLoadLevelThumbnail::isLoaded), kPerPage);
}

TEST_F(LoadLevelBrowser, DeletingTheOnlyLevelLeavesForTheEditor)
{
    const auto paths = saveLevels(1);
    auto browser = openLoadLevel();
    readAll(*browser);
    frames(40);
    longPress(browser->getThumbnails()[0]);
    frames(40);
    tapNode(browser->getThumbnails()[0]->getDeleteButton());
    settle();
    EXPECT_FALSE(std::filesystem::exists(paths[0]));
    // With no level left to show, the browser leaves by itself, in the same way as the back button
    // does: for the editor, with no level path.
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, TargetScene::kEditor);
    EXPECT_FALSE(visits[0].parameters.levelPath);
}

TEST_F(LoadLevelBrowser, LongNamesLoseTwoCharactersAtATimeUntilTheyFit)
{
    // One name fits uncut, one is long with a byte to each letter, and one is long in Cyrillic,
    // where a letter takes two bytes and a cut by bytes would differ from a cut by characters.
    const std::vector<std::string> names = {"Bay", "A harbour at dawn with boats and gulls over the pier",
                                            "Гавань на рассвете с лодками и чайками над пирсом"};
    for (const auto& name : names) saveLevel(name);
    auto browser = openLoadLevel();
    readAll(*browser);
    auto all = browser->getThumbnails();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        auto label = all[i]->getChildByTag<engine::LabelBMFont>(PDLevelpackThumbnail::kNameLabelTag);
        const float iconLimit = PDLoadLevelThumbnail::kNameWidthShare * all[i]->getIcon()->boundingBox().size.width;
        // The column bound is the tighter one only where the grid is narrower than the names may be.
        ASSERT_GT(all[i]->maximumNameWidth(), 0);
        // A name has to satisfy both bounds, the share of the icon's width and the column's width,
        // so the smaller one decides.
        const float limit = std::min(iconLimit, all[i]->maximumNameWidth());
        const std::string shown = label->getString();
        EXPECT_LE(label->boundingBox().size.width, limit);
        // The label must show an unchanged beginning of the name. Dots added at the end would fail
        // here too, as they are not part of it.
        ASSERT_EQ(names[i].compare(0, shown.size(), shown), 0) << "a beginning of the name: " << shown;
        // Characters, not bytes: count the ones cut.
        auto characters = [](const std::string& s) {
            std::size_t n = 0;
            // In UTF-8 the bytes after a character's first one have the form 10xxxxxx. The letter
            // Г is D0 93: D0 masked with C0 gives C0 and counts, 93 gives 80 and does not, so it
            // counts once.
            for (unsigned char c : s) n += (c & 0xC0) != 0x80;
            return n;
        };
        const std::size_t cut = characters(names[i]) - characters(shown);
        EXPECT_EQ(cut % PDLoadLevelThumbnail::kNameCutCharacters, 0u);
        if (cut > 0) {
            // Two characters fewer cut would not have fitted.
            std::string longer = names[i];
            // This finds the byte where character number keep begins, counting from zero. With
            // keep = 2 in "Гавань" the characters begin at bytes 0, 2 and 4, so the loop stops at
            // 4 and two whole letters stay. If keep is the full length, the loop runs to the end.
            std::size_t keep = characters(shown) + PDLoadLevelThumbnail::kNameCutCharacters, seen = 0, bytes = 0;
            for (; bytes < longer.size(); ++bytes) {
                if ((static_cast<unsigned char>(longer[bytes]) & 0xC0) != 0x80 && seen++ == keep) break;
            }
            // The longer text is measured in the same label, so font and scale are those of the
            // shown name. This overwrites the text, so it comes after the other checks on this
            // name.
            label->setString(longer.substr(0, bytes));
            EXPECT_GT(label->boundingBox().size.width, limit);
        }
    }
    EXPECT_EQ(all[0]->getChildByTag<engine::LabelBMFont>(PDLevelpackThumbnail::kNameLabelTag)->getString(), "Bay");
}

TEST_F(LoadLevelBrowser, AnEmptyFolderShowsAnEmptyPage)
{
    auto browser = openLoadLevel();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->getThumbnails().empty());
    // An empty list still counts as one page, not zero, so page 0 stays a valid current page.
    EXPECT_EQ(browser->totalPages(), 1);
    EXPECT_TRUE(browser->loadingThumbnails().empty());
}

namespace {

// An upright rectangle in world coordinates, with x0 <= x1 and y0 <= y1. Both tests below depend
// on that order.
struct WorldBox {
    float x0, y0, x1, y1;
    // Shared edges count as inside, so a label exactly as wide as its plate still lies on it.
    bool holds(const WorldBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    // Here a shared edge does not count. Boxes from 0 to 10 and from 10 to 20 only touch, as 10 <
    // 10 is false, so they do not meet.
    bool meets(const WorldBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

WorldBox worldBox(const engine::Node& node)
{
    const engine::Size s = node.getContentSize();
    // Two opposite corners are enough for a node that is moved, scaled or mirrored, and the min
    // and max put them in order. For a rotated node they would not enclose the whole shape.
    const engine::Vec2 a = node.convertToWorldSpace({0, 0}), b = node.convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The label's whole line lies on a shown plate of its own.
void expectOnItsPlate(const engine::NodeRef& node, const std::string& what)
{
    // The browser's getters hand out plain nodes, so the type is checked here. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(node);
    ASSERT_TRUE(label) << what;
    auto plate = LabelPlate::of(*label);
    ASSERT_TRUE(plate) << what;
    EXPECT_TRUE(plate->isVisible()) << what;
    EXPECT_GT(plate->getContentSize().width, 0) << what << ": the plate's picture is in the sheets";
    EXPECT_TRUE(worldBox(*plate).holds(worldBox(*label))) << what;
}

} // namespace

TEST_F(LoadLevelBrowser, TitleInstructionAndNamesStandOnTheirPlatesOnEveryProfile)
{
    struct Case {
        const char* profile;
        std::uint8_t instruction;  // tablets keep the dimmed instruction, phones show it whole
    };
    for (const Case& c : {Case{"tablet", 128}, Case{"phone", 255}, Case{"phone-568", 255}, Case{"tablet-retina", 128}}) {
        SCOPED_TRACE(c.profile);
        // The folder outlives each pass, so the levels of the profile before would be listed as
        // well and the count of two below would fail.
        std::filesystem::remove_all(folder());
        useProfileWithItsArt(c.profile);
        saveLevel("A level with a rather long name");
        saveLevel("Short");
        auto browser = openLoadLevel();
        ASSERT_TRUE(browser);
        readAll(*browser);
        frames(40);
        expectOnItsPlate(browser->getTitle(), "title");
        // The back button leaves the title's plate whole, and so do the levels.
        auto title = std::dynamic_pointer_cast<engine::LabelBMFont>(browser->getTitle());
        ASSERT_TRUE(title);
        const WorldBox titlePlate = worldBox(*LabelPlate::of(*title));
        // The back button is found by its type among the menu's children, so the check does not
        // depend on its place or tag.
        for (const auto& item : browser->getMenu()->getChildren())
            if (std::dynamic_pointer_cast<BackButton>(item)) EXPECT_FALSE(worldBox(*item).meets(titlePlate)) << "back";
        for (const auto& t : browser->getThumbnails()) EXPECT_FALSE(worldBox(*t->getIcon()).meets(titlePlate)) << "level";
        expectOnItsPlate(browser->getInstruction(), "instruction");
        EXPECT_EQ(browser->getInstruction()->getOpacity(), c.instruction);
        auto all = browser->getThumbnails();
        ASSERT_EQ(all.size(), 2u);
        for (const auto& t : all)
            expectOnItsPlate(t->getChildByTag(PDLevelpackThumbnail::kNameLabelTag), "name");

        // Delete mode takes the instruction away with its plate; done brings both back.
        auto instruction = std::dynamic_pointer_cast<engine::LabelBMFont>(browser->getInstruction());
        ASSERT_TRUE(instruction);
        auto plate = LabelPlate::of(*instruction);
        ASSERT_TRUE(plate);
        // The mode is entered by a direct call here, because the long press has a test of its own.
        browser->initializeDeletionSequence();
        frames(70);
        EXPECT_EQ(instruction->getOpacity(), 0);
        EXPECT_EQ(plate->getOpacity(), 0);
        browser->exitDeletionSequence();
        frames(70);
        EXPECT_EQ(instruction->getOpacity(), c.instruction);
        // Label and plate return to different values: on a tablet the text goes back to 128 while
        // its plate goes back to 255. One common target for both would break one of the two.
        EXPECT_EQ(plate->getOpacity(), 255);
        // The order matters: the reads finish first, then the director lets go of the scene, then
        // the queued main-thread work is run off, so nothing from this profile reaches into the
        // next one.
        browser->waitForReads();
        engine::Director::resetShared();
        platform::MainQueue::shared().drain();
    }
}
