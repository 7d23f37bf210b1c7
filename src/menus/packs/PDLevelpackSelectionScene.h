// The paged chooser of level packs: a more-games card, the pack thumbnails
// eight to a page, a coming-soon card; one finger swipes between pages,
// arrows and dots show where the player is, a thumbnail opens its pack's
// big card and the card's play button leads to the pack's levels.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scene.h"
#include "frame/ui/PDScene.h"
#include "menus/packs/PDLevelpackCard.h"
#include "menus/packs/PDLevelpackCardComingSoon.h"
#include "menus/moregames/PDMoreGamesHelper.h"
#include "menus/packs/PDLevelpackCardMoreGames.h"
#include "menus/packs/PDLevelpackCardOnPagePosition.h"
#include "menus/packs/PDLevelpackNavigationButton.h"
#include "menus/packs/PDLevelpackSelectionNavigationDisplay.h"
#include "menus/packs/PDLevelpackSelectionSceneTouchHandler.h"
#include "menus/packs/PDLevelpackThumbnail.h"
#include "menus/packs/PDLevelpackTransparentMenu.h"
#include "progress/catalogue/LevelPack.h"

#include <memory>
#include <vector>

class PDLevelpackSelectionScene;
using PDLevelpackSelectionSceneRef = std::shared_ptr<PDLevelpackSelectionScene>;

class PDLevelpackSelectionScene : public PDScene,
                                  public PDLevelpackSelectionSceneTouchHandlerDelegate,
                                  public PDLevelpackThumbnailDelegate,
                                  public PDLevelpackCardDelegate,
                                  public PDLevelpackCardMoreGamesDelegate,
                                  public PDLevelpackCardComingSoonDelegate,
                                  public PDMoreGamesHelperDelegate {
public:
    // Children of the scene.
    static constexpr int kPagesTag = 301;
    static constexpr int kNextArrowTag = 302;
    static constexpr int kPreviousArrowTag = 303;
    static constexpr int kBackgroundTag = 304;
    static constexpr int kMenuTag = 306;
    static constexpr int kShareButtonTag = 307;
    static constexpr int kDotsTag = 308;
    static constexpr int kHintTag = 309;
    static constexpr int kStarsForModesHint = 29;   // more than this shows the game-mode hint
    static constexpr int kModeSwitchTag = 310;
    static constexpr int kModeLabelsTag = 311;
    static constexpr int kTitleTag = 421;
    // Record ids of the two cards and the page-0 id the router uses.
    static constexpr std::uint32_t kMoreGamesRecordID = 902;
    static constexpr std::uint32_t kComingSoonRecordID = 901;
    static constexpr int kMoreGamesPageID = 900;
    static constexpr float kSwipeShare = 0.2f;
    static constexpr float kSlowSeconds = 0.75f, kQuickSeconds = 0.35f;
    static constexpr const char* kSwooshSound = "swoosh_short_high.mp3";
    static constexpr const char* kBackground = "background_desk_architect";

    // p: a 1-based catalogue position, 998 or 999 for the special packs'
    // page, 901 for the more-games page.
    static engine::SceneRef sceneWithLevelPack(int p);
    template <class T = PDLevelpackSelectionScene>
    static std::shared_ptr<T> layerWithLevelPack(int p)
    {
        auto layer = std::make_shared<T>();
        layer->initWithLevelPack(p);
        return layer;
    }
    PDLevelpackSelectionScene() = default;
    ~PDLevelpackSelectionScene() override;

    void initWithLevelPack(int p);
    virtual void init();

    // Overridable steps of init and the event handlers.
    virtual void loadRequiredTextureAtlases();
    virtual engine::NodeRef createBackground();
    virtual engine::LabelBMFontRef createTitle();
    // Where the layout puts the title (its anchor at the left middle).
    virtual engine::Vec2 titleSpot() const;
    virtual void createCardsAndThumbnailsForLevelpacks(const progress::LevelPackList& packs);
    virtual void updateNavigationButtonsAndPagesNavigator();
    void levelpackThumbnailWasClickedWithID(std::uint32_t id) override;
    virtual void backToMenuButtonClicked();
    virtual void toggleGameMode();
    virtual void updateStatsOnSync();

    // Pages.
    engine::NodeRef createPagesContainer();
    void navigateToPage(int page, bool instantly = false);
    void navigateToNextPage() { navigateToPage(m_currentPage + 1); }
    void navigateToPreviousPage() { navigateToPage(m_currentPage - 1); }
    void animatePagesNavigationWithSpeed(float seconds);
    void animateSlowPagesNavigation() { animatePagesNavigationWithSpeed(kSlowSeconds); }
    void animateQuickPagesNavigation() { animatePagesNavigationWithSpeed(kQuickSeconds); }
    void animateInstantPagesNavigation() { animatePagesNavigationWithSpeed(0); }
    void createPositionWithLevelpackID(std::uint32_t id, std::uint32_t page);
    int getPageNumberWithLevelpackID(int id) const;
    int getLevelpackIDFromPageNumber(int page) const;
    void disablePagesNavigation();
    void enablePagesNavigation();

    // Cards and thumbnails.
    std::vector<PDLevelpackThumbnailRef> getLevelpackThumbnails() const;
    PDLevelpackThumbnailRef getLevelpackThumbnailByID(std::uint32_t id) const;
    PDLevelpackCardRef getLevelpackCardByID(int id) const;
    void removeLevelpackCardWithID(int id);
    void setLevelpackCard(const PDLevelpackCardRef& card, const PDLevelpackThumbnailRef& positionBasedOnThumbnailPosition);
    void resetRolloverStateForAllThumbnails();
    void removeDelegatesForAllLevelpackCards();

    // Buttons.
    void nextButtonClicked();
    void prevButtonClicked();
    void giftThisAppButtonClicked();

    // Delegate operations.
    void touchEndedWithNumberOfPagesScrolled(unsigned pages, int inDirection) override;
    void levelpackCardLoadedAsyncWithID(int id) override;
    void levelpackCardClickedWithID(int id) override;
    void levelpackCardCloseButtonClickedWithID(int id) override;
    void levelpackCardHiddenWithID(int id) override;
    void moreGamesCardClicked() override;
    void comingSoonCardClicked() override;
    void moreGamesScreenLoadingFailed() override;

    // Getters.
    PDLevelpackTransparentMenuRef getMenu() const { return getChildByTag<PDLevelpackTransparentMenu>(kMenuTag); }
    PDLevelpackSelectionNavigationDisplayRef getNavigation() const
    {
        return getChildByTag<PDLevelpackSelectionNavigationDisplay>(kDotsTag);
    }
    engine::NodeRef getTitle() const { return getChildByTag(kTitleTag); }
    engine::NodeRef getPagesContainer() const { return getChildByTag(kPagesTag); }
    engine::NodeRef getGiftButton() const;
    engine::NodeRef getGameModeSwitchButton() const;
    engine::NodeRef getGameModeSwitchButtonLabels() const { return getChildByTag(kModeLabelsTag); }
    PDLevelpackCardOnPagePositionList& cardsPositions() { return m_cardsPositions; }
    PDLevelpackSelectionSceneTouchHandler* touchesHandler() const { return m_touchesHandler.get(); }

    int previousPage() const { return m_previousPage; }
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    bool bigCardIsCurrentlyDisplayed() const { return m_bigCardIsCurrentlyDisplayed; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

    std::string className() const override { return "PDLevelpackSelectionScene"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    int m_previousPage = 0;
    int m_currentPage = 0;
    int m_totalPages = 0;
    bool m_bigCardIsCurrentlyDisplayed = false;

private:
    std::shared_ptr<PDLevelpackSelectionScene> selfScene() { return std::static_pointer_cast<PDLevelpackSelectionScene>(self()); }
    void goTo(int target, int packNumber, int previousScene = 0);
    void logButton(const std::string& button);
    // Puts the title at its spot, or as near as keeps it clear of the back
    // button and of the pages' cards and thumbnails.
    void placeTitle(engine::LabelBMFont& title, const engine::Rect& back);

    std::unique_ptr<PDLevelpackSelectionSceneTouchHandler> m_touchesHandler;
    // Made with the scene; its delegate is the scene, not kept alive by it.
    PDMoreGamesHelperRef m_moreGamesHelper;
    PDLevelpackCardOnPagePositionList m_cardsPositions;
    bool m_touchHandlerRegistered = false;
    bool m_leaving = false;
};
