/*
 * Lays out a full-screen theme picker and keeps its current page, arrows, dots and card strip in
 * step. Page changes from an arrow, a swipe or show() go through navigateToPage(), which clamps
 * the number, refreshes the controls and slides the one holder that carries the cards.
 * m_navigationEnabled gates arrows, swipes and card touches together: off on entering the scene,
 * on in show(), off again in hide(). The base class fades the backdrop, title and cancel button,
 * while the arrows and the done button are driven here. A tapped card goes straight to the
 * delegate, which may be absent.
 */
#include "editor/menus/PDEditorSetThemeMenu.h"

#include "editor/widgets/LabelPlate.h"
#include "editor/menus/PDEditorThemeThumbnail.h"
#include "editor/steps/PDEditorStepNavigationButton.h"
#include "editor/widgets/PDEditorCancelCornerButton.h"
#include "engine/base/Director.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/ScreenTitle.h"
#include "menus/packs/PDLevelpackNavigationButton.h"
#include "menus/packs/PDLevelpackSelectionHelper.h"
#include "menus/packs/PDLevelpackSelectionNavigationDisplay.h"
#include "platform/media/AudioEngine.h"
#include "play/hud/HUDArt.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Tablet and phone side by side.
constexpr engine::Vec2 kTabletTitle{145, 640}, kPhoneTitle{59, 285};
constexpr float kTabletTitleScale = 0.95f;
constexpr engine::Vec2 kTabletPrevious{80, 370}, kTabletNext{940, 370};
constexpr float kPhonePreviousX = 27, kPhoneNextX = 454, kPhoneArrowsY = 155;
constexpr float kTabletDotsY = 110, kPhoneDotsY = 42;
constexpr float kDoneX = 0.9f, kDoneY = 0.05f;
engine::MenuItem::Callback fire(PDEditorMenu::Action a)
{
    return [a = std::move(a)](engine::MenuItem*) {
        if (a) a();
    };
}

} // namespace

PDEditorSetThemeMenuRef PDEditorSetThemeMenu::menuTarget(Action cancelSelector)
{
    auto menu = std::make_shared<PDEditorSetThemeMenu>();
    menu->initWithTarget(std::move(cancelSelector));
    return menu;
}

void PDEditorSetThemeMenu::initWithTarget(Action cancelSelector)
{
    // Takes only the backdrop from the base class, so the pause menu's four buttons are not made.
    initBackground();
    m_cardsPositions.clear();
    m_currentPage = 0;
    m_totalPages = 0;
    engine::Size win = engine::Director::shared().getWinSize();
    bool tablet = play::HUDArt::tablet();
    // The buttons end up inside this menu, so a strong pointer in their callbacks would form a
    // cycle and keep the menu alive.
    std::weak_ptr<Node> weak = weak_from_this();
    auto call = [weak](void (PDEditorSetThemeMenu::*method)()) {
        return [weak, method](engine::MenuItem*) {
            if (auto m = std::static_pointer_cast<PDEditorSetThemeMenu>(weak.lock())) ((*m).*method)();
        };
    };

    auto title = play::HUDArt::label(LocalizationHelper::localizeString("editor_set_theme_title"), kTitleFont, {0, 0.5f});
    auto cancel = PDEditorCancelCornerButton::buttonWithLabel(LocalizationHelper::localizeString("iap_button_cancel"),
                                                             fire(cancelSelector));
    cancel->setAnchorPoint({0, 1});
    cancel->setPosition(0, win.height);
    cancel->setVisiblePosition({0, win.height});
    auto dots = PDLevelpackSelectionNavigationDisplay::navigationDisplay();
    auto previous = PDLevelpackNavigationButton::previousPageButtonWithTarget(call(&PDEditorSetThemeMenu::prevButtonClicked));
    auto next = PDLevelpackNavigationButton::nextPageButtonWithTarget(call(&PDEditorSetThemeMenu::nextButtonClicked));
    // Done and cancel run the same action: a theme is reported the moment its card is tapped, so
    // leaving has nothing to confirm.
    auto done = PDEditorStepNavigationButton::nextStepButtonWithTarget(
        fire(cancelSelector), LocalizationHelper::localizeString("editor_load_level_done_button"));
    done->setPosition(kDoneX * win.width, kDoneY * win.height);
    done->setVisiblePosition(done->getPosition());
    done->hideInstantly();
    if (tablet) {
        title->setPosition(kTabletTitle);
        title->setScale(title->getScale() * kTabletTitleScale);
        previous->setPosition(kTabletPrevious);
        next->setPosition(kTabletNext);
        dots->setPosition(win.width / 2, kTabletDotsY);
    } else {
        title->setPosition(kPhoneTitle);
        previous->setPosition(PDHelper::getWidthForiPhoneWithShift(kPhonePreviousX), kPhoneArrowsY);
        next->setPosition(PDHelper::getWidthForiPhoneWithShift(kPhoneNextX), kPhoneArrowsY);
        dots->setPosition(win.width / 2, kPhoneDotsY);
    }
    // Clear of the corner button (its box is its shown place now), with the
    // title's plate: on a phone the layout puts the letters under it.
    const float plateRoom = kTitlePlateMargin * BitmapLabelHelper::lettersBox(*title).size.height * title->getScale();
    // The letters' box is in the label's own units, hence the scale in plateRoom: letters 50 high
    // at scale 0.8 need 0.3 * 50 * 0.8 = 12 beyond the usual gap.
    ScreenTitle::place(*title, title->getPosition(), cancel->boundingBox(), {}, win,
                       (tablet ? ScreenTitle::kTabletGap : ScreenTitle::kPhoneGap) + plateRoom);
    // Only cancel joins the base class's list, so show() and hide() there fade it; the hiding
    // waits until place() has read its box.
    mutableButtons().push_back(cancel);
    for (auto& b : buttons()) b->hideInstantly();

    cancel->setTag(kCancelTag);
    previous->setTag(kPreviousArrowTag);
    next->setTag(kNextArrowTag);
    done->setTag(kDoneTag);
    auto items = PDEditorIngameMenuItems::create({cancel, previous, next, done});
    items->setPosition(0, 0);
    items->setTransitionAreaWitdth(kTransitionShare * win.width);
    items->setVisible(false);
    items->setOpacity(0);
    // The plate goes under the item menu, so the buttons stay whole over it.
    if (auto plate = LabelPlate::standUnder(*title, kTitlePlate, LabelPlate::Fit::Letters,
                                            {kTitlePlateMargin, kTitlePlateMargin}))
        addChild(plate, 0, kTitlePlateTag);
    addChild(items, 0, kMenuTag);
    // Starts at opacity 0 because the base class brings direct label children in by fading them,
    // without touching their visible flag.
    title->setOpacity(0);
    addChild(title, 0, kTitleTag);
    dots->hideInstantly();
    addChild(dots, 0, kPageDotsTag);
    // Comes last: it sets the page dots and arrows, which are looked up by tag among the children
    // added above.
    createCards();
}

void PDEditorSetThemeMenu::createCards()
{
    auto holder = PDUIElement::create();
    addChild(holder, 0, kCardsHolderTag);
    std::vector<std::shared_ptr<PDLevelpackThumbnail>> cards;
    const auto& packs = progress::GameData::getLevelPacks();
    auto me = std::dynamic_pointer_cast<PDLevelpackThumbnailDelegate>(self());
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const auto& pack = packs[i];
        // A missing pack, or one with no thumbnail, still gets a card without an icon, so card ids
        // stay equal to the catalogue index.
        std::optional<std::string> icon;
        if (pack && !pack->thumbnail().empty())
            icon = PDHelper::convertImageFilenameForCurrentDevice(pack->thumbnail(), true);
        auto card = PDEditorThemeThumbnail::levelpackThumbnailWithID(static_cast<std::uint32_t>(i), icon);
        if (pack) card->setThemeName(LocalizationHelper::localizeString(pack->title()));
        card->displayCollectedStarsNumber(0, 0);
        card->setDelegate(me);
        card->hideInstantly();
        holder->addChild(card);
        cards.push_back(card);
    }
    // The helper places the cards and fills m_cardsPositions, the table that later turns a page
    // into a pack id. The count adds to the zero set in initWithTarget().
    m_totalPages += static_cast<int>(PDLevelpackSelectionHelper::sortAndPositionThumbnails(
        cards, engine::Director::shared().getWinSize(), 0, m_cardsPositions, kCardVerticalSpace, 0));
    if (auto dots = getChildByTag<PDLevelpackSelectionNavigationDisplay>(kPageDotsTag))
        dots->createPagesDotsForNumberOfPages(static_cast<unsigned>(m_totalPages));
    updateNavigationButtonsAndPagesNavigator();
}

std::vector<PDEditorThemeThumbnailRef> PDEditorSetThemeMenu::getLevelpackThumbnails() const
{
    std::vector<PDEditorThemeThumbnailRef> out;
    if (auto holder = getCardsHolder())
        for (const auto& c : holder->getChildren())
            if (auto card = std::dynamic_pointer_cast<PDEditorThemeThumbnail>(c)) out.push_back(card);
    return out;
}

int PDEditorSetThemeMenu::getLevelpackIDFromPageNumber(int page) const
{
    // The first entry on the page wins. An unknown page gives 0, which is also the first card's
    // id, so the result alone does not tell the two apart.
    for (const auto& p : m_cardsPositions)
        if (static_cast<int>(p->getPageID()) == page) return static_cast<int>(p->getLevelpackID());
    return 0;
}

void PDEditorSetThemeMenu::markCurrentTheme(int themeID)
{
    for (auto& card : getLevelpackThumbnails()) {
        if (static_cast<int>(card->getLevelpackID()) == themeID) card->markAsCurrent();
        else card->unmarkAsCurrent();
    }
}

PDEditorMenuButtonRef PDEditorSetThemeMenu::getDoneButton() const
{
    auto items = getMenuItems();
    return items ? items->getChildByTag<PDEditorMenuButton>(kDoneTag) : nullptr;
}

PDEditorMenuButtonRef PDEditorSetThemeMenu::getCancelButton() const
{
    auto items = getMenuItems();
    return items ? items->getChildByTag<PDEditorMenuButton>(kCancelTag) : nullptr;
}

void PDEditorSetThemeMenu::show()
{
    if (auto d = delegate()) markCurrentTheme(d->getThemeID());
    navigateToPage(0, true);
    PDEditorMenu::show();
    if (auto holder = getChildByTag<PDUIElement>(kCardsHolderTag)) holder->showWithDuration(kFadeSeconds);
    enablePagesNavigation();
    // Has to follow enablePagesNavigation(): the refresh inside navigateToPage() ran with
    // navigation still off and so hid both arrows.
    updateNavigationButtonsAndPagesNavigator();
    if (auto done = getDoneButton()) done->show();
    if (auto d = delegate()) d->themeSelectionMenuDisplayed();
}

void PDEditorSetThemeMenu::hide()
{
    PDEditorMenu::hide();
    if (auto holder = getChildByTag<PDUIElement>(kCardsHolderTag)) holder->hideWithDuration(kFadeSeconds);
    // May show an arrow again, as navigation is still enabled here; disablePagesNavigation() then
    // hides both, so it has to come second.
    updateNavigationButtonsAndPagesNavigator();
    disablePagesNavigation();
    if (auto done = getDoneButton()) done->hide();
    // Told as the fades begin, not when they end.
    if (auto d = delegate()) d->themeSelectionMenuRemoved();
}

void PDEditorSetThemeMenu::navigateToPage(int page, bool instantly)
{
    if (auto items = getMenuItems()) items->reset();
    // Stops at the ends instead of wrapping: with 3 pages, 3 becomes 2 and -1 becomes 0. The inner
    // max keeps the upper bound at 0 when there are no pages, since std::clamp needs a range that
    // is not reversed.
    m_currentPage = std::clamp(page, 0, std::max(0, m_totalPages - 1));
    m_currentPackID = getLevelpackIDFromPageNumber(m_currentPage);
    updateNavigationButtonsAndPagesNavigator();
    if (instantly) {
        animateInstantPagesNavigation();
    } else {
        animateSlowPagesNavigation();
        platform::AudioEngine::shared().playEffect(kSwooshSound);
    }
}

void PDEditorSetThemeMenu::animatePagesNavigationWithSpeed(float seconds)
{
    if (auto holder = getCardsHolder()) PDLevelpackSelectionHelper::slidePagesTo(*holder, m_currentPage, seconds);
}

void PDEditorSetThemeMenu::updateNavigationButtonsAndPagesNavigator()
{
    auto items = getMenuItems();
    auto previous = items ? items->getChildByTag<PDLevelpackNavigationButton>(kPreviousArrowTag) : nullptr;
    auto next = items ? items->getChildByTag<PDLevelpackNavigationButton>(kNextArrowTag) : nullptr;
    auto dots = getChildByTag<PDLevelpackSelectionNavigationDisplay>(kPageDotsTag);
    if (m_totalPages <= 1) {
        if (previous) previous->hide();
        if (next) next->hide();
        if (dots) dots->clear();
        return;
    }
    // Of 3 pages, the first shows only next, the middle both arrows and the last only previous.
    if (previous) {
        if (m_currentPage > 0 && m_navigationEnabled) previous->show();
        else previous->hide();
    }
    if (next) {
        if (m_currentPage < m_totalPages - 1 && m_navigationEnabled) next->show();
        else next->hide();
    }
    if (dots) dots->pickPage(static_cast<unsigned>(m_currentPage));
}

void PDEditorSetThemeMenu::enablePagesNavigation()
{
    m_navigationEnabled = true;
    if (auto items = getMenuItems())
        items->setDelegate(std::dynamic_pointer_cast<PDEditorIngameMenuItemsDelegate>(self()));
    for (auto& card : getLevelpackThumbnails()) card->enableTouches();
}

void PDEditorSetThemeMenu::disablePagesNavigation()
{
    m_navigationEnabled = false;
    if (auto items = getMenuItems()) {
        if (auto p = items->getChildByTag<PDLevelpackNavigationButton>(kPreviousArrowTag)) p->hide();
        if (auto n = items->getChildByTag<PDLevelpackNavigationButton>(kNextArrowTag)) n->hide();
        // Swipes are ignored while the menu is away.
        items->setDelegate({});
    }
    // The cards stop taking touches as soon as hiding begins, so a tap during the fade picks no
    // theme.
    for (auto& card : getLevelpackThumbnails()) card->disableTouches();
}

void PDEditorSetThemeMenu::nextButtonClicked()
{
    auto items = getMenuItems();
    // A press during a moving touch is left to the swipe, which is answered in
    // touchEndedWithNumberOfPagesScrolled(); acting on both could turn two pages.
    if (items && items->isTouchMoving()) return;
    navigateToNextPage();
}

void PDEditorSetThemeMenu::prevButtonClicked()
{
    auto items = getMenuItems();
    if (items && items->isTouchMoving()) return;
    navigateToPreviousPage();
}

void PDEditorSetThemeMenu::update(float)
{
    auto items = getMenuItems();
    auto holder = getCardsHolder();
    // Without an active touch the holder is left alone, so the page slides are not overwritten
    // each frame.
    if (!items || !holder || !items->isTouchActive()) return;
    // The pages follow the finger.
    holder->setPosition(-engine::Director::shared().getWinSize().width * static_cast<float>(m_currentPage) -
                            items->currentTouchDistance(),
                        holder->getPositionY());
}

void PDEditorSetThemeMenu::touchEndedWithNumberOfPagesScrolled(int pages, int direction)
{
    // A drag too short to count slides back from where the finger left it. Otherwise one swipe
    // turns one page, however many were reported, and past the last page the clamp slides the
    // strip back.
    if (pages == 0) animateSlowPagesNavigation();
    else if (direction >= 1) navigateToNextPage();
    else if (direction <= -1) navigateToPreviousPage();
}

void PDEditorSetThemeMenu::levelpackThumbnailWasClickedWithID(std::uint32_t id)
{
    // The mark is not moved here; it changes when markCurrentTheme() is called, as show() does.
    if (auto d = delegate()) d->themeSelectedWithID(static_cast<int>(id));
}

void PDEditorSetThemeMenu::onEnter()
{
    PDEditorMenu::onEnter();
    scheduleUpdate();
    disablePagesNavigation();
}

void PDEditorSetThemeMenu::onExit()
{
    // Cards and item menu stop reporting to this object once it leaves the scene.
    for (auto& card : getLevelpackThumbnails()) card->setDelegate({});
    if (auto items = getMenuItems()) items->setDelegate({});
    PDEditorMenu::onExit();
}

void PDEditorSetThemeMenu::dumpState(nlohmann::json& state) const
{
    state["currentPage"] = m_currentPage;
    state["totalPages"] = m_totalPages;
    state["currentPackID"] = m_currentPackID;
}
