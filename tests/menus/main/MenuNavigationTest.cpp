// The road from the main menu to a level and back, tapped through the touch
// dispatcher; every change of screen goes through the router, which saves.
#include "MenusFixture.h"

#include "frame/ui/BackButton.h"
#include "menus/levels/LevelSelection.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "menus/packs/PDLevelpackCardCloseButton.h"
#include "menus/packs/PDLevelpackCardPlayButton.h"
#include "menus/main/PDMainMenuScene.h"
#include "platform/data/Files.h"

class MenuNavigation : public MenusTest {
protected:
    void startGame()
    {
        LoadingScene::Parameters menu;
        menu.targetScene = 1;
        engine::Director::shared().runWithScene(LoadingScene::buildTargetScene(menu));
        settle();
    }
    engine::NodeRef backButtonOf(const engine::NodeRef& screen)
    {
        auto buttons = all<BackButton>(screen);
        return buttons.empty() ? nullptr : buttons.front();
    }
    bool savedFileExists() const { return platform::Files::exists(progress::GameStateFile::path()); }
};

TEST_F(MenuNavigation, MainMenuToALevelAndBackEveryStepThroughTheRouter)
{
    startGame();
    auto menu = screen<PDMainMenuScene>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(logged("Main Menu - Open menu screen"));

    // Play: the pack screen opens on pack 1's page.
    tapNode(menu->getChildByTag(PDMainMenuScene::kMenuTag)->getChildByTag(PDMainMenuScene::kPlayTag));
    settle();
    EXPECT_TRUE(logged("Main Menu - Click button", "button", "Play button"));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(savedFileExists());
    auto packs = screen<PDLevelpackSelectionScene>();
    ASSERT_TRUE(packs);
    EXPECT_EQ(packs->currentPage(), 1);
    EXPECT_TRUE(logged("Level Packs - Open level packs screen"));

    // A swipe to the more-games page and back by the arrow.
    swipe(300);
    frames(60);
    EXPECT_EQ(packs->currentPage(), 0);
    tapNode(packs->getMenu()->getChildByTag(PDLevelpackSelectionScene::kNextArrowTag));
    frames(60);
    EXPECT_EQ(packs->currentPage(), 1);

    // Pack 1 (catalogue position 0) opens its card once both pictures are in.
    auto thumbnail = packs->getLevelpackThumbnailByID(0);
    tapNode(thumbnail);
    EXPECT_TRUE(packs->bigCardIsCurrentlyDisplayed());
    EXPECT_TRUE(thumbnail->isLoadingScreenShown());
    engine::TextureCache::shared().waitForLoader();
    frames(100);
    auto card = packs->getLevelpackCardByID(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->numberOfImagesLoadedAsync(), 2u);
    EXPECT_FALSE(thumbnail->isLoadingScreenShown());
    EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
    EXPECT_NEAR(card->getPositionX(), win().width * 1.5f, 0.5f);

    // While the card is open, swipes and other thumbnails do nothing.
    swipe(-300);
    frames(60);
    EXPECT_EQ(packs->currentPage(), 1);
    packs->getLevelpackThumbnailByID(1)->invisibleButtonClicked();
    EXPECT_FALSE(packs->getLevelpackCardByID(1));

    // Close: the card shrinks into its thumbnail and goes.
    auto close = all<PDLevelpackCardCloseButton>(card);
    ASSERT_EQ(close.size(), 1u);
    tapNode(close.front());
    EXPECT_FALSE(packs->bigCardIsCurrentlyDisplayed());
    frames(60);
    EXPECT_FALSE(packs->getLevelpackCardByID(0));
    // Browsing again: a swipe turns the page.
    swipe(-300);
    frames(60);
    EXPECT_EQ(packs->currentPage(), 2);
    swipe(300);
    frames(60);

    // Open again and press play on the card: the pack's level grid.
    tapNode(thumbnail);
    engine::TextureCache::shared().waitForLoader();
    frames(100);
    card = packs->getLevelpackCardByID(0);
    ASSERT_TRUE(card);
    auto play = all<PDLevelpackCardPlayButton>(card);
    ASSERT_EQ(play.size(), 1u);
    tapNode(play.front());
    settle();
    EXPECT_EQ(saves, 2);
    auto levels = screen<LevelSelection>();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->levelsPackID(), 1u);
    EXPECT_TRUE(logged("Levels - Open levels screen"));

    // Level 1 is open: it starts in the game.
    auto grid = levels->getChildByTag(LevelSelection::kGridTag);
    auto first = std::dynamic_pointer_cast<LevelButton>(grid->getChildren().front());
    ASSERT_FALSE(first->isLocked());
    tapNode(first);
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, 6);
    EXPECT_EQ(visits[0].parameters.levelPackID, 1);
    EXPECT_EQ(visits[0].parameters.levelID, 1);
    EXPECT_EQ(saves, 3);
    EXPECT_TRUE(logged("Levels - Click level button in levels screen", "level_id", "1"));
}

TEST_F(MenuNavigation, EveryBackButtonLeadsOneStepHome)
{
    startGame();
    // Level grid of pack 3, back to the pack screen on pack 3's page, back to the menu.
    auto router = LoadingScene::sceneWithTargetScene(5, "background_desk_architect");
    router->setLevelPackID(3);
    router->replaceRunningScene();
    settle();
    auto levels = screen<LevelSelection>();
    ASSERT_TRUE(levels);
    int before = saves;
    tapNode(backButtonOf(levels));
    settle();
    EXPECT_EQ(saves, before + 1);
    EXPECT_TRUE(logged("Levels - Click button", "button", "Back button"));
    auto packs = screen<PDLevelpackSelectionScene>();
    ASSERT_TRUE(packs);
    EXPECT_EQ(packs->currentPage(), packs->getPageNumberWithLevelpackID(2));
    tapNode(backButtonOf(packs));
    settle();
    EXPECT_EQ(saves, before + 2);
    EXPECT_TRUE(logged("Level Packs - Click button", "button", "Back button"));
    EXPECT_TRUE(screen<PDMainMenuScene>());
}

TEST_F(MenuNavigation, SpecialPackThumbnailsLeadToTheCustomLevelBrowser)
{
    std::filesystem::create_directories(documents / "CustomLevels");
    std::ofstream(documents / "CustomLevels" / "a.pdlevel") << "x";
    std::ofstream(documents / "CustomLevels" / "b.pdlevel") << "x";
    startGame();
    auto router = LoadingScene::sceneWithTargetScene(4, "background_desk_architect");
    router->setLevelPackID(999);
    router->replaceRunningScene();
    settle();
    auto packs = screen<PDLevelpackSelectionScene>();
    ASSERT_TRUE(packs);
    auto saved = packs->getLevelpackThumbnailByID(kSavedPosition);
    EXPECT_EQ(saved->getChildByTag<engine::LabelBMFont>(PDLevelpackThumbnail::kStarsLabelTag)->getString(), "2");
    tapNode(saved);
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, 15);
    EXPECT_EQ(visits[0].parameters.levelPackID, kSavedPosition + 1);
}

TEST_F(MenuNavigation, TheCardsAtBothEnds)
{
    startGame();
    auto router = LoadingScene::sceneWithTargetScene(4, "background_desk_architect");
    router->setLevelPackID(901);
    router->replaceRunningScene();
    settle();
    auto packs = screen<PDLevelpackSelectionScene>();
    ASSERT_TRUE(packs);
    EXPECT_EQ(packs->currentPage(), 0);
    // The offline cross-promotion cannot give its content: the local more-games page.
    auto moreGames = packs->getLevelpackCardByID(902);
    ASSERT_EQ(all<PDLevelpackCardCloseButton>(moreGames).size(), 0u);
    tapNode(all<PDLevelpackCardPlayButton>(moreGames).front());
    settle();
    EXPECT_TRUE(logged("Level Packs - Click play button in level packs screen", "levelpack_name", "More games"));
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, 8);
}
