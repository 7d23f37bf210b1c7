// The custom-level browser of the own and the downloaded levels: its folder
// and limit by pack, forty levels a page (32 on phones), the create
// button's three places, the marks from the saved results, playing a level
// and deleting one.
#include "BrowserFixture.h"

#include "editor/browsers/PDEditorLevelSelection.h"
#include "editor/widgets/LabelPlate.h"
#include "fakes/NodeBoxes.h"
#include "frame/ui/BackButton.h"
#include "platform/ui/ModalLayer.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "menus/levels/LevelMarks.h"
#include "progress/catalogue/LevelPack.h"

#include <nlohmann/json.hpp>

namespace {
constexpr int kOwnLimit = progress::GameData::kMaxSavedLevels;
constexpr int kDownloadedLimit = progress::GameData::kMaxDownloadedLevels;
} // namespace

// Opens the browser on one of two packs, the player's own levels or the downloaded ones. Packs are
// named here by their position in the catalogue, since that is what the browser and the router
// parameters carry.
class CustomLevelBrowser : public BrowserTest {
protected:
    // Positions count from 1, so 0 can mean that no pack has this id. Empty entries are skipped
    // but still take up a position.
    static int positionOf(std::uint32_t id)
    {
        const auto& packs = progress::GameData::getLevelPacks();
        for (std::size_t i = 0; i < packs.size(); ++i)
            if (packs[i] && packs[i]->levelPackID() == id) return static_cast<int>(i) + 1;
        return 0;
    }
    static int own() { return positionOf(progress::LevelPack::SavedLevelsPackID); }
    static int downloaded() { return positionOf(progress::LevelPack::DownloadedLevelsPackID); }
    static std::string folderOf(int position)
    {
        // Every position other than the downloaded pack's falls to the saved folder, so pass only
        // own() or downloaded().
        return position == downloaded() ? progress::GameData::kDownloadedLevelsFolder : progress::GameData::kSavedLevelsFolder;
    }

    // The folder must be filled first: the levels are already listed when this returns. No frame
    // has run by then, so the reads that were started are still counted as loading.
    PDEditorLevelSelectionRef openPack(int position)
    {
        auto scene = PDEditorLevelSelection::sceneWithLevelsPack(position);
        engine::Director::shared().runWithScene(scene);
        return browserIn<PDEditorLevelSelection>(scene);
    }
    // Files that only need to be there: counted and listed, never shown.
    void fill(int count, const std::string& folderName)
    {
        std::filesystem::create_directories(folder(folderName));
        // The numbers in the names keep the files apart, and a second call in the same folder
        // overwrites the first files instead of adding more.
        for (int i = 0; i < count; ++i)
            std::ofstream(folder(folderName) / ("filler-" + std::to_string(i) + ".pdlevel")) << "x";
    }
    static nlohmann::json dumped(const engine::Node& node)
    {
        nlohmann::json s;
        node.dumpState(s);
        return s;
    }
};

// Each case sets up a number of files and opens the pack afresh: an empty folder, one with room
// left and one at its limit.
TEST_F(CustomLevelBrowser, TheCreateButtonStandsWhereTheFolderLeavesRoom)
{
    ASSERT_GT(own(), 0);
    ASSERT_GT(downloaded(), 0);
    enum class Place { Centre, BesideDone, None };
    struct Case {
        int pack;
        int files;
        Place place;
    };
    // The cases sit on both sides of each change: one file below the limit the button is still
    // there, at the limit it is gone.
    const Case cases[] = {{own(), 0, Place::Centre},
                          {own(), 3, Place::BesideDone},
                          {own(), kOwnLimit - 1, Place::BesideDone},
                          {own(), kOwnLimit, Place::None},
                          {downloaded(), 0, Place::Centre},
                          {downloaded(), kDownloadedLimit - 1, Place::BesideDone},
                          {downloaded(), kDownloadedLimit, Place::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pack) + " with " + std::to_string(c.files));
        // Both folders are emptied, not only the one under test, so no case sees files of an
        // earlier one.
        std::filesystem::remove_all(folder(progress::GameData::kSavedLevelsFolder));
        std::filesystem::remove_all(folder(progress::GameData::kDownloadedLevelsFolder));
        fill(c.files, folderOf(c.pack));
        auto browser = openPack(c.pack);
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->getThumbnails().size(), static_cast<std::size_t>(c.files));
        EXPECT_EQ(browser->getSavedLevelsNumberLimit(), c.pack == downloaded() ? kDownloadedLimit : kOwnLimit);
        auto create = browser->getCreateButton();
        EXPECT_EQ(create != nullptr, c.place != Place::None);
        EXPECT_EQ(browser->getInstruction()->isVisible(), c.files > 0) << "no instruction over an empty folder";
        if (c.place == Place::Centre) {
            EXPECT_EQ(create->getPosition(), (engine::Vec2{win().width / 2, win().height / 2}));
        } else if (c.place == Place::BesideDone) {
            // Both buttons have the same spot, so exactly one of them may be visible; outside of
            // deleting, that is the create button.
            EXPECT_EQ(create->getPosition(), browser->getDoneButton()->getPosition());
            EXPECT_FALSE(browser->getDoneButton()->isVisible()) << "the two never show together";
        }
        // The order matters: the workers finish first, then the director and its scene go, and
        // draining the queue last leaves no late result to arrive in the next case.
        browser->waitForReads();
        engine::Director::resetShared();
        platform::MainQueue::shared().drain();
    }
}

TEST_F(CustomLevelBrowser, FortyLevelsAPageOnTabletsAndThirtyTwoOnPhones)
{
    struct Case {
        const char* profile;
        int perPage;
    };
    for (const Case& c : {Case{"tablet", 40}, Case{"phone", 32}}) {
        SCOPED_TRACE(c.profile);
        std::filesystem::remove_all(folder());
        useProfile(c.profile);
        // Drops the frames cached under the profile before, so the browser does not lay out a
        // phone with a tablet's sprites.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        // One file more than a page holds is the smallest number that needs a second page: 41 on
        // the tablet, 33 on the phone.
        fill(c.perPage + 1, progress::GameData::kSavedLevelsFolder);
        auto browser = openPack(own());
        EXPECT_EQ(browser->getNumberOfThumbnailsPerPage(), c.perPage);
        EXPECT_EQ(browser->totalPages(), 2);
        EXPECT_EQ(browser->getThumbnailsFromPage(1).size(), 1u);
        // Both pages hold more unread files than may be read at once, so the reads stand exactly
        // at the limit right after opening.
        EXPECT_EQ(browser->loadingThumbnails().size(), PDLoadLevel::kMaxReads);
        readAll(*browser);
        // The filler files are no real levels, yet they count as loaded once their read is back:
        // the flag tells that reading has ended, not that it found a picture.
        EXPECT_EQ(count(browser->getThumbnailsFromPage(0), &PDLoadLevelThumbnail::isLoaded), c.perPage);
        // Only the page on show is read, so the level on the second page is still waiting.
        EXPECT_FALSE(browser->getThumbnailsFromPage(1)[0]->isLoaded());
        engine::Director::resetShared();
        platform::MainQueue::shared().drain();
    }
}

// The layout's spot puts the title under the back button on a 480-point
// phone: the title and its plate stand beside it, clear of the levels, at
// a readable size.
TEST_F(CustomLevelBrowser, TheTitleAndItsPlateStandClearOfTheBackButtonAndTheLevels)
{
    for (const char* profile : {"tablet", "phone", "phone-retina", "phone-568"}) {
        SCOPED_TRACE(profile);
        std::filesystem::remove_all(folder());
        // The art has to match the profile here, because the test measures real glyphs and plates.
        useProfileWithItsArt(profile);
        saveLevels(9);
        auto browser = openPack(own());
        ASSERT_TRUE(browser);
        auto title = std::dynamic_pointer_cast<engine::LabelBMFont>(browser->getTitle());
        ASSERT_TRUE(title);
        auto plate = LabelPlate::of(*title);
        ASSERT_TRUE(plate);
        // Boxes are compared in window space, as the title, the menu and the levels hang from
        // different parents.
        const engine::Rect shown = fakes::windowBox(*plate);
        EXPECT_LE(shown.maxY(), win().height + 0.5f) << "the plate leaves the window";
        // The menu holds other items too; only the back button is held against the plate.
        for (const auto& item : browser->getMenu()->getChildren())
            if (std::dynamic_pointer_cast<BackButton>(item)) EXPECT_FALSE(fakes::meet(fakes::windowBox(*item), shown)) << "back";
        for (const auto& t : browser->getThumbnails()) EXPECT_FALSE(fakes::meet(fakes::windowBox(*t->getIcon()), shown)) << "level";
        const auto& font = title->font();
        ASSERT_TRUE(font);
        // Brings the font's pixel size to points on screen: a size of 48 at content scale 2 and a
        // title scale of 0.5 reads as 12 points.
        const float points = font->configuration().fontSize / font->contentScale() * title->getScale();
        EXPECT_GE(points, platform::ModalLayer::smallestTextPoints()) << "shrunk past reading";
        browser->waitForReads();
        engine::Director::resetShared();
        platform::MainQueue::shared().drain();
    }
}

// Gives three of four levels a different result, leaves the fourth unplayed, and checks what each
// one shows.
TEST_F(CustomLevelBrowser, SavedResultsShowAsMarksAndStars)
{
    const auto paths = saveLevels(4);
    auto state = progress::GameData::getGameState();
    // Results are kept under the full path that saveLevels returns, although the method names
    // speak of a file name.
    for (const auto& p : paths) state->addLevelToCustomStatsWithFilename(p);
    // The three flags stand for Advanced, Pro and solved with a hint, in that order.
    state->markAsCompletedLevelWithFilename(paths[0], false, true, false); // Pro
    // Score first, then seconds: the 25 comes back below as "00:25".
    state->setScore(6300, 25, paths[0]);
    state->markAsCompletedLevelWithFilename(paths[1], false, false, true); // solved with a hint
    state->markAsCompletedLevelWithFilename(paths[2], true, false, false); // Advanced
    state->setScore(5000, 45, paths[2]);

    auto browser = openPack(own());
    auto levels = browser->getLevelThumbnails();
    ASSERT_EQ(levels.size(), 4u);
    struct Expect {
        std::vector<std::string> marks;
        bool stats;
    };
    // In the order of saving. A level solved with a hint gets its mark but no stats, and the
    // unplayed one gets neither.
    const Expect expect[] = {{{"gold"}, true}, {{"cheated"}, false}, {{"silver"}, true}, {{}, false}};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        auto s = dumped(*levels[i]);
        EXPECT_EQ(s["marks"].get<std::vector<std::string>>(), expect[i].marks);
        EXPECT_EQ(s["statsVisible"].get<bool>(), expect[i].stats);
    }
    // The stars of each saved result fill from the right.
    const int stars = state->getTotalStarsForLevelWithFilename(paths[0]);
    // With no stars the loop below would only prove that the full ones are hidden.
    ASSERT_GE(stars, 1);
    auto node = levels[0]->getChildByTag(LevelMarks::kStatsTag)->getChildByTag(LevelMarks::kStarsTag);
    for (int i = 0; i < 3; ++i) {
        // With two stars, indexes 1 and 2 are full and 0 is empty; each place shows either its
        // full or its empty star, never both.
        const bool full = i >= 3 - stars;
        EXPECT_EQ(node->getChildByTag(LevelMarks::kFullStarTags[i])->isVisible(), full) << i;
        EXPECT_EQ(node->getChildByTag(LevelMarks::kEmptyStarTags[i])->isVisible(), !full) << i;
    }
    // The stats switch cycles stars, time and score on every level at once.
    auto time = levels[0]->getChildByTag(LevelMarks::kStatsTag)->getChildByTag<engine::LabelBMFont>(LevelMarks::kTimeTag);
    EXPECT_EQ(time->getString(), "00:25");
    // The switch is thrown on the browser, so a second level is looked at as well. Three turns
    // lead back to the stars.
    browser->toggleStats();
    EXPECT_EQ(dumped(*levels[0])["statsShown"], "time");
    EXPECT_EQ(dumped(*levels[2])["statsShown"], "time");
    browser->toggleStats();
    EXPECT_EQ(dumped(*levels[0])["statsShown"], "score");
    browser->toggleStats();
    EXPECT_EQ(dumped(*levels[0])["statsShown"], "stars");
}

// Follows a tap from the page to the router's parameters, and from there back to the file they
// stand for.
TEST_F(CustomLevelBrowser, ATappedLevelPlaysInTheCustomLevelGame)
{
    const auto paths = saveLevels(3, progress::GameData::kDownloadedLevelsFolder);
    auto browser = openPack(downloaded());
    // The index on the page counts from 0 and the level number from 1, so index 2 is expected as
    // level 3.
    tapLevelOnceRead(*browser, 2);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, TargetScene::kCustomLevelGame);
    EXPECT_EQ(visits[0].parameters.levelPackID, downloaded()) << "the pack's position, not its id";
    EXPECT_EQ(visits[0].parameters.levelID, 3);
    EXPECT_TRUE(logged(analytics::kLevelsClickLevel));
    // Takes the position, despite the method's name. The pack's list must keep the page's order,
    // as the game gets just a pack and a number and level 3 is entry 2 here.
    const auto pack = progress::GameData::getLevelsPacksByID(downloaded());
    ASSERT_TRUE(pack->levels());
    EXPECT_EQ((*pack->levels())[2], paths[2]);
}

TEST_F(CustomLevelBrowser, TheCrossTakesTheTouchAndTheNumbersFollowTheFiles)
{
    const auto paths = saveLevels(3);
    auto browser = openPack(own());
    // The cards must be read and faded in before they are pressed.
    readAll(*browser);
    frames(40);
    // Holding a level turns on deleting: the crosses appear, and done takes the place of create.
    longPress(browser->getThumbnails()[0]);
    frames(40);
    EXPECT_FALSE(browser->getCreateButton()->isVisible()) << "the create button makes way for done";
    EXPECT_TRUE(browser->getDoneButton()->isVisible());
    tapNode(browser->getThumbnails()[0]->getDeleteButton());
    frames(5);
    EXPECT_FALSE(std::filesystem::exists(paths[0]));
    // The cross lies over its level, so a touch that went through would have started a visit.
    EXPECT_TRUE(visits.empty()) << "the level under the cross was not played";
    tapNode(browser->getDoneButton());
    // Leaves time for done to fade out and create to come back before either is checked.
    frames(70);
    EXPECT_TRUE(browser->getCreateButton()->isVisible());
    EXPECT_FALSE(browser->getDoneButton()->isVisible());

    // The level that was third is now second in the pack.
    tap(centreOf(*browser->getThumbnails()[1]));
    settle();
    ASSERT_EQ(visits.size(), 1u);
    // Numbers are places in the current list and not fixed to a file: without paths[0], paths[1]
    // becomes level 1 and paths[2] level 2.
    EXPECT_EQ(visits[0].parameters.levelID, 2);
    const auto pack = progress::GameData::getLevelsPacksByID(own());
    EXPECT_EQ((*pack->levels())[1], paths[2]);
}

// An emptied pack has nothing left to show, so deleting its last level has to lead out of the
// browser without another tap.
TEST_F(CustomLevelBrowser, DeletingTheOnlyLevelLeavesForThePacks)
{
    saveLevels(1);
    auto browser = openPack(own());
    readAll(*browser);
    frames(40);
    longPress(browser->getThumbnails()[0]);
    frames(40);
    tapNode(browser->getThumbnails()[0]->getDeleteButton());
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, TargetScene::kLevelPackSelection);
    // The position goes along, so the pack selection can tell which pack the player came from.
    EXPECT_EQ(visits[0].parameters.levelPackID, own());
}

TEST_F(CustomLevelBrowser, TheModeButtonAndCreateLeadOnAndComeBack)
{
    saveLevels(1);
    auto browser = openPack(own());
    browser->toggleGameMode();
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, TargetScene::kGameModeSelection);
    // The browser names itself as the previous scene and passes its pack, which is what the mode
    // selection needs to come back here.
    EXPECT_EQ(visits[0].parameters.previousScene, TargetScene::kCustomLevelBrowser);
    EXPECT_EQ(visits[0].parameters.levelPackID, own());

    // The router's way back without a pack finds the one shown last.
    auto again = LoadingScene::buildTargetScene({.targetScene = TargetScene::kCustomLevelBrowser});
    ASSERT_TRUE(again);
    // The position is read from the class and not from a browser, so it outlasts the scene that
    // set it.
    EXPECT_EQ(PDEditorLevelSelection::levelsPackPosition(), own());

    // Forgets the visit to the mode selection, so the count below covers only the tap on create.
    visits.clear();
    browser = openPack(own());
    frames(2);
    tapNode(browser->getCreateButton());
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, TargetScene::kEditor);
    // Create hands over no file, unlike a visit that is about a level already saved.
    EXPECT_FALSE(visits[0].parameters.levelPath);
}
