// The theme menu: one card per catalogue pack on pages swiped sideways, the
// current theme marked. A card reports the chosen theme to the delegate; the
// menu does not close itself. It always opens on the first page.
#pragma once

#include "editor/menus/PDEditorIngameMenuItems.h"
#include "editor/menus/PDEditorMenu.h"
#include "editor/menus/PDEditorThemeThumbnail.h"
#include "menus/packs/PDLevelpackCardOnPagePosition.h"

#include <memory>
#include <vector>

class PDEditorSetThemeMenuDelegate {
public:
    virtual ~PDEditorSetThemeMenuDelegate() = default;
    virtual int getThemeID() const = 0;
    virtual void themeSelectedWithID(int themeID) = 0;
    virtual void themeSelectionMenuDisplayed() {}
    virtual void themeSelectionMenuRemoved() {}
};

class PDEditorSetThemeMenu;
using PDEditorSetThemeMenuRef = std::shared_ptr<PDEditorSetThemeMenu>;

class PDEditorSetThemeMenu final : public PDEditorMenu,
                                   public PDLevelpackThumbnailDelegate,
                                   public PDEditorIngameMenuItemsDelegate {
public:
    static constexpr int kPageDotsTag = 201;
    static constexpr int kCardsHolderTag = 202;
    static constexpr int kNextArrowTag = 203;
    static constexpr int kPreviousArrowTag = 204;
    static constexpr int kTitleTag = 303;
    static constexpr int kCancelTag = 304;
    static constexpr int kDoneTag = 305;
    static constexpr int kTitlePlateTag = 306;
    static constexpr const char* kTitleFont = "myriadpro_bold_greygb_60.fnt";
    static constexpr const char* kSwooshSound = "swoosh_short_high.mp3";
    static constexpr float kSlowPageSeconds = 0.75f;
    static constexpr float kTransitionShare = 0.2f;
    static constexpr unsigned kCardVerticalSpace = 190;
    // The grey title is made for paper, not for the dim around it.
    static constexpr const char* kTitlePlate = "editor_set_theme_title_plate.png";
    // How far the plate reaches past the title's letters on every side, in
    // shares of their height: clear of the ring of pixels a reader sees around them.
    static constexpr float kTitlePlateMargin = 0.3f;

    static PDEditorSetThemeMenuRef menuTarget(Action cancelSelector);
    void initWithTarget(Action cancelSelector);

    void setDelegate(std::weak_ptr<PDEditorSetThemeMenuDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<PDEditorSetThemeMenuDelegate> delegate() const { return m_delegate.lock(); }

    void show() override;
    void hide() override;

    // ---- paging ----
    void navigateToPage(int page, bool instantly = false);
    void navigateToNextPage() { navigateToPage(m_currentPage + 1); }
    void navigateToPreviousPage() { navigateToPage(m_currentPage - 1); }
    void nextButtonClicked();
    void prevButtonClicked();
    void animateSlowPagesNavigation() { animatePagesNavigationWithSpeed(kSlowPageSeconds); }
    void animateInstantPagesNavigation() { animatePagesNavigationWithSpeed(0); }
    void animatePagesNavigationWithSpeed(float seconds);
    void updateNavigationButtonsAndPagesNavigator();
    void enablePagesNavigation();
    void disablePagesNavigation();
    void update(float dt) override;
    void touchEndedWithNumberOfPagesScrolled(int pages, int inDirection) override;
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    int currentPackID() const { return m_currentPackID; }

    // ---- cards ----
    std::vector<PDEditorThemeThumbnailRef> getLevelpackThumbnails() const;
    int getLevelpackIDFromPageNumber(int page) const;
    void markCurrentTheme(int themeID);
    void levelpackThumbnailWasClickedWithID(std::uint32_t id) override;

    std::shared_ptr<PDEditorIngameMenuItems> getMenuItems() const { return getChildByTag<PDEditorIngameMenuItems>(kMenuTag); }
    PDEditorMenuButtonRef getDoneButton() const;
    PDEditorMenuButtonRef getCancelButton() const;

    void onEnter() override;
    void onExit() override;
    std::string className() const override { return "PDEditorSetThemeMenu"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    bool gatesLoadButton() const override { return false; }

private:
    void createCards();
    engine::NodeRef getCardsHolder() const { return getChildByTag(kCardsHolderTag); }

    int m_currentPage = 0;
    int m_totalPages = 0;
    int m_currentPackID = 0;
    std::weak_ptr<PDEditorSetThemeMenuDelegate> m_delegate;
    PDLevelpackCardOnPagePositionList m_cardsPositions;
    bool m_navigationEnabled = false;
};
