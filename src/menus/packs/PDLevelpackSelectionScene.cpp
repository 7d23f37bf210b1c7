/*
 * Builds the level-pack menu as one wide strip of pages in a container node and slides that
 * container sideways to bring a page into view. Init makes the buttons and dots, then lays out the
 * strip, while m_cardsPositions records which id sits on which page so that a pack number can be
 * turned into a page and back. Arrow presses and completed swipes end in navigateToPage, which
 * sets m_currentPage, the value that the arrows, the dots and the slide work from. A thumbnail tap
 * locks paging, loads a big card into the same strip and relies on the card's delegate calls to
 * show, close and remove it. Scene changes made here pass through goTo, and onExit cuts the
 * delegates before the children go.
 */
#include "menus/packs/PDLevelpackSelectionScene.h"

#include "engine/base/Director.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/ui/BackButton.h"
#include "frame/ui/Background.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/ui/PDHelper.h"
#include "frame/router/TargetScene.h"
#include "menus/common/MenuArt.h"
#include "menus/common/ScreenTitle.h"
#include "menus/packs/PDLevelpackCard.h"
#include "menus/packs/PDLevelpackThumbnail.h"
#include "menus/packs/PDGameModeSwitchButton.h"
#include "menus/packs/PDGameModeSwitchButtonLabels.h"
#include "menus/packs/PDLevelpackSelectionHelper.h"
#include "menus/packs/PDLevelpackSelectionSceneAlertsHandler.h"
#include "menus/main/PDShareThisAppButton.h"
#include "play/tutorial/TutorialHighlightGameModes.h"
#include "platform/media/AudioEngine.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/GameData.h"
#include "progress/services/Ostrel.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kTitleFont = "myriadpro_bold_greygb_60.fnt";
constexpr const char* kTitleKey = "levelpack_selection_title";
constexpr const char* kSyncFinished = "iCloudSyncFinished";
constexpr float kTitleWidthPixels = 492;
constexpr float kTabletTitleScale = 0.95f;
// Fixed tablet coordinates in points. Phones use the separate constants below, because their x
// values pass through a PDHelper width function first.
struct Layout {
    engine::Vec2 title, previous, next;
    float dotsY;
};
constexpr Layout kTablet{{145, 640}, {80, 370}, {940, 370}, 110};
constexpr float kPhoneTitleX = 59, kPhoneTitleY = 285;
constexpr float kPhonePreviousX = 27, kPhonePreviousShift = 18, kPhoneNextX = 454, kPhoneNextShift = -18;
constexpr float kPhoneArrowsY = 155, kPhoneDotsY = 42;

engine::Size win() { return engine::Director::shared().getWinSize(); }

// A picture's box in the scene's points, brought onto the first page: the
// title stands still while the pages scroll under it.
engine::Rect onFirstPage(const engine::Node& picture, float pageWidth)
{
    // Two opposite corners are converted, and the min and abs below put them in order, so the box
    // keeps a positive size even if the conversion flips an axis.
    const engine::Size size = picture.getContentSize();
    const engine::Vec2 a = picture.convertToWorldSpace({0, 0});
    const engine::Vec2 b = picture.convertToWorldSpace({size.width, size.height});
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    // The page is chosen by the picture's centre, so a picture hanging slightly over a page edge
    // still counts for the page it mostly covers. With 480-point pages, a box at x 1000 that is
    // 100 wide has its centre at 1050; floor(1050 / 480) is 2, the shift is 960, and the box lands
    // at x 40. A zero page width gives no shift instead of a division by zero.
    const float shift = pageWidth > 0 ? std::floor((x0 + std::abs(b.x - a.x) / 2) / pageWidth) * pageWidth : 0;
    return {x0 - shift, y0, std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

} // namespace

engine::SceneRef PDLevelpackSelectionScene::sceneWithLevelPack(int p)
{
    auto scene = engine::Scene::create();
    scene->addChild(layerWithLevelPack(p));
    return scene;
}

PDLevelpackSelectionScene::~PDLevelpackSelectionScene()
{
    // Covers a scene destroyed without going through onExit. The dispatcher is touched only while
    // a Director still exists, since the scene may be destroyed during shutdown.
    if (m_touchesHandler) {
        m_touchesHandler->setDelegate(nullptr);
        if (engine::Director::current()) m_touchesHandler->removeFromTouchDispatcher();
    }
}

void PDLevelpackSelectionScene::initWithLevelPack(int p)
{
    // Init has to come first: it fills the page records and the page count that the next line
    // searches and clamps against. Callers pass 1-based numbers while records use 0-based ids, so
    // p = 1 looks up id 0 and p = 901 becomes 900, the more-games page. The jump is instant, so
    // the scene opens on its page without a slide or a swoosh.
    init();
    navigateToPage(getPageNumberWithLevelpackID(p - 1), true);
}

void PDLevelpackSelectionScene::init()
{
    progress::GameData::updateSpecialLevelPacksState();
    m_bigCardIsCurrentlyDisplayed = false;
    loadRequiredTextureAtlases();

    engine::Size w = win();
    // The width is a fifth of the screen, for example 96 points on a 480-point phone.
    m_touchesHandler = PDLevelpackSelectionSceneTouchHandler::initWithTransitionAreaWidth(kSwipeShare * w.width);
    m_touchesHandler->setDelegate(this);
    m_cardsPositions.clear();
    m_currentPage = 0;

    // The menu belongs to the scene, so a callback holding a strong pointer would form a cycle and
    // keep the scene alive. Each callback locks the weak pointer and does nothing once the scene
    // has gone. layerWithLevelPack creates the object with make_shared before running init, so
    // there is already an owner to take the pointer from.
    auto weak = std::weak_ptr<PDLevelpackSelectionScene>(selfScene());
    auto call = [weak](void (PDLevelpackSelectionScene::*method)()) {
        return [weak, method](engine::MenuItem*) {
            if (auto s = weak.lock()) ((*s).*method)();
        };
    };

    auto background = createBackground();
    auto title = createTitle();
    auto back = BackButton::backButtonWithTarget(call(&PDLevelpackSelectionScene::backToMenuButtonClicked));
    auto previous = PDLevelpackNavigationButton::previousPageButtonWithTarget(call(&PDLevelpackSelectionScene::prevButtonClicked));
    auto next = PDLevelpackNavigationButton::nextPageButtonWithTarget(call(&PDLevelpackSelectionScene::nextButtonClicked));
    auto share = PDShareThisAppButton::buttonWithTarget(call(&PDLevelpackSelectionScene::giftThisAppButtonClicked));
    auto mode = PDGameModeSwitchButton::buttonWithTarget(call(&PDLevelpackSelectionScene::toggleGameMode));
    auto labels = PDGameModeSwitchButtonLabels::create();
    auto dots = PDLevelpackSelectionNavigationDisplay::navigationDisplay();

    // These four tags are looked up on the menu, not on the scene. The arrows are found this way
    // at each page change, so a missing tag would leave them without updates.
    next->setTag(kNextArrowTag);
    previous->setTag(kPreviousArrowTag);
    share->setTag(kShareButtonTag);
    mode->setTag(kModeSwitchTag);
    auto menu = PDLevelpackTransparentMenu::create({next, previous, back, share, mode});

    BitmapLabelHelper::resizeLabel(*title, PDHelper::convertPixelsToPoints(kTitleWidthPixels));
    back->setAnchorPoint({0, 1});
    title->setAnchorPoint({0, 0.5f});
    mode->setAnchorPoint({0, 0});
    mode->setPosition(0, 0);

    if (PDHelper::currentDeviceIsiPad()) {
        // Multiplies the current scale instead of replacing it, so whatever resizeLabel set above
        // is kept: 0.8 would become 0.76.
        title->setScale(title->getScale() * kTabletTitleScale);
        previous->setPosition(kTablet.previous);
        next->setPosition(kTablet.next);
        dots->setPosition(w.width / 2, kTablet.dotsY);
    } else {
        previous->setPosition(PDHelper::getWidthForiPhone(kPhonePreviousX, kPhonePreviousShift), kPhoneArrowsY);
        next->setPosition(PDHelper::getWidthForiPhone(kPhoneNextX, kPhoneNextShift), kPhoneArrowsY);
        dots->setPosition(w.width / 2, kPhoneDotsY);
    }
    // The anchor at the top left and this position put the button in the screen's top-left corner.
    // It must be in place before its bounding box is handed to placeTitle below.
    back->setPosition(0, w.height);
    menu->setPosition(0, 0);

    // The dots and the menu must be children before the cards are created, because that step finds
    // both by tag to build the dots and set the arrows. If they were added later, the lookups
    // would return null and the updates would be skipped silently.
    addChild(background, 0, kBackgroundTag);
    addChild(dots, 0, kDotsTag);
    addChild(title, 0, kTitleTag);
    addChild(menu, 0, kMenuTag);
    addChild(labels, 0, kModeLabelsTag);
    createCardsAndThumbnailsForLevelpacks(progress::GameData::getLevelPacks());
    // Comes after the cards are created, since the title is placed around their pictures, and
    // before initWithLevelPack moves the strip.
    placeTitle(*title, back->boundingBox());
    // Over the cards and thumbnails; started once the entry has finished.
    addChild(play::TutorialHighlightGameModes::highlight(), 0, kHintTag);

    // Registered here and removed in onExit, so a sync that finishes before the scene has entered
    // is handled too.
    platform::NotificationCenter::shared().addObserver(this, kSyncFinished, [weak](const platform::Notification&) {
        if (auto s = weak.lock()) s->updateStatsOnSync();
    });
}

void PDLevelpackSelectionScene::loadRequiredTextureAtlases()
{
    loadTextureAtlases({"hud_global", "levelpack_elements", "levelselect_modeswitch"});
}

engine::NodeRef PDLevelpackSelectionScene::createBackground() { return Background::backgroundWithImage(kBackground); }

engine::Vec2 PDLevelpackSelectionScene::titleSpot() const
{
    if (PDHelper::currentDeviceIsiPad()) return kTablet.title;
    return {PDHelper::getWidthForiPhoneWithShift(kPhoneTitleX), kPhoneTitleY};
}

void PDLevelpackSelectionScene::placeTitle(engine::LabelBMFont& title, const engine::Rect& back)
{
    // The layout's spot puts the big letters on the tops of the cards and
    // thumbnails (and on a 480-point phone under the back button): those
    // under the title, on any page, are what it must clear.
    std::vector<engine::Rect> below;
    // Thumbnails contribute their icon and big cards their background picture; children of other
    // types, or without a picture, do not affect the title.
    const engine::Size w = win();
    if (auto pages = getPagesContainer())
        for (const auto& child : pages->getChildren()) {
            engine::NodeRef picture;
            if (auto thumbnail = std::dynamic_pointer_cast<PDLevelpackThumbnail>(child))
                picture = thumbnail->getIcon();
            else if (auto card = std::dynamic_pointer_cast<PDLevelpackCard>(child))
                picture = card->getBackgroundContainer()->getChildByTag(PDLevelpackCard::kCardPictureTag);
            if (picture) below.push_back(onFirstPage(*picture, w.width));
        }
    const bool tablet = PDHelper::currentDeviceIsiPad();
    ScreenTitle::place(title, titleSpot(), back, below, w, tablet ? ScreenTitle::kTabletGap : ScreenTitle::kPhoneGap);
}

engine::LabelBMFontRef PDLevelpackSelectionScene::createTitle()
{
    return MenuArt::label(kTitleFont, LocalizationHelper::localizeString(kTitleKey));
}

engine::NodeRef PDLevelpackSelectionScene::createPagesContainer()
{
    // Drops an earlier container together with its cards and thumbnails, so the tag stays unique
    // and getPagesContainer finds the new one.
    removeChildByTag(kPagesTag, true);
    auto pages = engine::Node::create();
    addChild(pages, 0, kPagesTag);
    return pages;
}

void PDLevelpackSelectionScene::createCardsAndThumbnailsForLevelpacks(const progress::LevelPackList& packs)
{
    auto pages = createPagesContainer();
    engine::Size w = win();
    auto scene = selfScene();

    auto moreGames = PDLevelpackCardMoreGames::moreGamesCard();
    moreGames->setMoreGamesDelegate(scene);
    // Page n has its centre at half a width plus n widths: with 480-point pages, page 0 is centred
    // at x 240 and page 2 at x 1200. m_totalPages is still 0 on a new scene, so this card takes
    // page 0.
    moreGames->setPosition(w.width * 0.5f + w.width * static_cast<float>(m_totalPages), w.height * 0.5f);
    pages->addChild(moreGames);
    createPositionWithLevelpackID(kMoreGamesRecordID, static_cast<std::uint32_t>(m_totalPages));
    // The count doubles as the index of the next free page, so it goes up after the card has been
    // placed and recorded.
    ++m_totalPages;

    auto state = progress::GameData::getGameState();
    PDLevelpackSelectionHelper::Thumbnails thumbnails;
    bool savedListed = false;
    // The thumbnail's id is the pack's position in the catalogue, not its levelPackID. Null
    // entries are skipped without renumbering, so id + 1 still finds the right pack in
    // getLevelsPacksByID when the thumbnail is tapped.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const auto& pack = packs[i];
        if (!pack) continue;
        auto index = static_cast<std::uint32_t>(i);
        std::optional<std::string> icon;
        if (!pack->thumbnail().empty()) icon = PDHelper::convertImageFilenameForCurrentDevice(pack->thumbnail(), true);
        auto thumbnail = PDLevelpackThumbnail::levelpackThumbnailWithID(index, icon);
        thumbnail->setRealLevelpackID(pack->levelPackID());
        thumbnail->changeLevelpackNameTo(LocalizationHelper::localizeString(pack->title()));
        thumbnail->displayCollectedStarsNumber(static_cast<unsigned>(state->getTotalStarsInLevelPackID(static_cast<int>(i))),
                                               static_cast<unsigned>(state->getMaxStarsInLevelPackID(static_cast<int>(i))));
        thumbnail->setDelegate(scene);
        pages->addChild(thumbnail);
        // Must follow displayCollectedStarsNumber above: a custom pack shows its count in place of
        // stars. updateStatsOnSync skips custom packs, which keeps this text in place.
        if (pack->isCustom()) thumbnail->hideStarsIconAndSetTextTo(std::to_string(pack->count()));

        // Saved levels go to the front and downloaded levels right behind them, whichever comes
        // first in the catalogue. For pack A, downloaded, saved, the list grows as A, then
        // downloaded A, then saved downloaded A; with the last two swapped it ends the same.
        if (pack->levelPackID() == progress::LevelPack::SavedLevelsPackID) {
            thumbnails.insert(thumbnails.begin(), thumbnail);
            savedListed = true;
        } else if (pack->levelPackID() == progress::LevelPack::DownloadedLevelsPackID) {
            thumbnails.insert(savedListed ? thumbnails.begin() + 1 : thumbnails.begin(), thumbnail);
        } else {
            thumbnails.push_back(thumbnail);
        }
    }
    // Thumbnails start at page 1, behind the more-games card. If they fill 3 pages, the total goes
    // from 1 to 4, the coming-soon card takes page 4 and the final total is 5.
    m_totalPages += static_cast<int>(
        PDLevelpackSelectionHelper::sortAndPositionThumbnails(thumbnails, w, 1, m_cardsPositions));

    auto comingSoon = PDLevelpackCardComingSoon::comingSoonCard();
    comingSoon->setComingSoonDelegate(scene);
    comingSoon->setPosition(w.width * 0.5f + w.width * static_cast<float>(m_totalPages), w.height * 0.5f);
    pages->addChild(comingSoon);
    createPositionWithLevelpackID(kComingSoonRecordID, static_cast<std::uint32_t>(m_totalPages));
    ++m_totalPages;

    // The dots have to exist before the update below picks the current one.
    if (auto dots = getNavigation()) dots->createPagesDotsForNumberOfPages(static_cast<unsigned>(m_totalPages));
    updateNavigationButtonsAndPagesNavigator();
}

// Brings the arrows and dots in line with m_currentPage. With 5 pages, the previous arrow is
// hidden on page 0 and the next arrow on page 4. It is virtual and runs during init as well, so an
// override must cope with the initial state.
void PDLevelpackSelectionScene::updateNavigationButtonsAndPagesNavigator()
{
    auto menu = getMenu();
    if (menu) {
        if (auto previous = menu->getChildByTag<PDLevelpackNavigationButton>(kPreviousArrowTag)) {
            if (m_currentPage > 0) previous->show();
            else previous->hide();
        }
        if (auto next = menu->getChildByTag<PDLevelpackNavigationButton>(kNextArrowTag)) {
            if (m_currentPage < m_totalPages - 1) next->show();
            else next->hide();
        }
    }
    if (auto dots = getNavigation()) dots->pickPage(static_cast<unsigned>(std::max(m_currentPage, 0)));
}

void PDLevelpackSelectionScene::createPositionWithLevelpackID(std::uint32_t id, std::uint32_t page)
{
    m_cardsPositions.push_back(PDLevelpackCardOnPagePosition::positionWithLevelpackCardID(id, page));
}

// Takes a 0-based id. An id without a record falls back to the page just before the coming-soon
// card, which is page 3 of 5 and normally the last page of thumbnails.
int PDLevelpackSelectionScene::getPageNumberWithLevelpackID(int id) const
{
    if (id == kMoreGamesPageID) return 0;
    // These are the special packs' numbers 998 and 999 after initWithLevelPack has subtracted one.
    // Saved and downloaded levels are put at the front of the thumbnails, hence page 1.
    if (id == 997 || id == 998) return 1;
    for (const auto& record : m_cardsPositions)
        if (static_cast<int>(record->getLevelpackID()) == id) return static_cast<int>(record->getPageID());
    return m_totalPages - 2;
}

// Several packs share a page, so this returns the first one recorded for it, or 0 if the page has
// no record. On the two card pages it returns their record ids, 902 or 901.
int PDLevelpackSelectionScene::getLevelpackIDFromPageNumber(int page) const
{
    for (const auto& record : m_cardsPositions)
        if (static_cast<int>(record->getPageID()) == page) return static_cast<int>(record->getLevelpackID());
    return 0;
}

// The touch state is reset first, because update() repositions the strip for as long as a touch
// counts as active and would work against the slide.
void PDLevelpackSelectionScene::navigateToPage(int page, bool instantly)
{
    if (m_touchesHandler) m_touchesHandler->reset();
    // Lets the next and previous helpers pass an index beyond either end: with 5 pages, 5 becomes
    // 4 and -1 becomes 0. The inner max keeps the upper bound from dropping below the lower one
    // when there are no pages, which std::clamp does not allow.
    page = std::clamp(page, 0, std::max(m_totalPages - 1, 0));
    // m_previousPage changes only on a real page change. The slide below still runs when the page
    // stays the same, and so brings a strip dragged past the first or last page back into line.
    if (page != m_currentPage) {
        m_previousPage = m_currentPage;
        m_currentPage = page;
    }
    updateNavigationButtonsAndPagesNavigator();
    if (instantly) {
        animateInstantPagesNavigation();
    } else {
        animateSlowPagesNavigation();
        platform::AudioEngine::shared().playEffect(kSwooshSound);
    }
}

// The argument is a duration in seconds, with 0 for an immediate jump. The target is
// m_currentPage, so that must be set before the call.
void PDLevelpackSelectionScene::animatePagesNavigationWithSpeed(float seconds)
{
    if (auto pages = getPagesContainer()) PDLevelpackSelectionHelper::slidePagesTo(*pages, m_currentPage, seconds);
}

void PDLevelpackSelectionScene::update(float)
{
    if (!m_touchesHandler || !m_touchesHandler->isTouchActive()) return;
    // While a finger is down, the strip follows it from the current page's resting place. With
    // 480-point pages, page 2 and a distance of 50, x is -960 - 50 = -1010, which uncovers the
    // page to the right.
    if (auto pages = getPagesContainer())
        pages->setPosition(-win().width * static_cast<float>(m_currentPage) - m_touchesHandler->currentTouchDistance(),
                           pages->getPositionY());
}

// The number of pages matters only as zero or not, so a long swipe still turns a single page. Zero
// means the swipe was too short, and the strip slides back to the current page.
void PDLevelpackSelectionScene::touchEndedWithNumberOfPagesScrolled(unsigned pages, int direction)
{
    if (pages == 0) animateSlowPagesNavigation();
    else if (direction > 0) navigateToNextPage();
    else if (direction < 0) navigateToPreviousPage();
}

// Locks paging and thumbnail taps while a big card is being opened. Paths that stay on this scene
// must call enablePagesNavigation later, or the strip remains locked.
void PDLevelpackSelectionScene::disablePagesNavigation()
{
    if (auto menu = getMenu()) {
        if (auto p = menu->getChildByTag<PDLevelpackNavigationButton>(kPreviousArrowTag)) p->hide();
        if (auto n = menu->getChildByTag<PDLevelpackNavigationButton>(kNextArrowTag)) n->hide();
    }
    if (m_touchesHandler) {
        m_touchesHandler->reset();
        m_touchesHandler->removeFromTouchDispatcher();
    }
    m_touchHandlerRegistered = false;
    for (const auto& t : getLevelpackThumbnails()) t->disableTouches();
}

void PDLevelpackSelectionScene::enablePagesNavigation()
{
    // Both arrows come back, then the usual rule hides the one without a page that way.
    if (auto menu = getMenu()) {
        if (auto p = menu->getChildByTag<PDLevelpackNavigationButton>(kPreviousArrowTag)) p->show();
        if (auto n = menu->getChildByTag<PDLevelpackNavigationButton>(kNextArrowTag)) n->show();
    }
    updateNavigationButtonsAndPagesNavigator();
    if (m_touchesHandler) m_touchesHandler->registerWithTouchDispatcher();
    m_touchHandlerRegistered = true;
    for (const auto& t : getLevelpackThumbnails()) t->enableTouches();
}

// The container mixes thumbnails with cards, so the type is tested for each child. The result is a
// separate list of strong pointers, so callers can go through it while the container's children
// change.
std::vector<PDLevelpackThumbnailRef> PDLevelpackSelectionScene::getLevelpackThumbnails() const
{
    std::vector<PDLevelpackThumbnailRef> list;
    if (auto pages = getPagesContainer())
        for (const auto& child : pages->getChildren())
            if (auto t = std::dynamic_pointer_cast<PDLevelpackThumbnail>(child)) list.push_back(t);
    return list;
}

PDLevelpackThumbnailRef PDLevelpackSelectionScene::getLevelpackThumbnailByID(std::uint32_t id) const
{
    for (const auto& t : getLevelpackThumbnails())
        if (t->getLevelpackID() == id) return t;
    return nullptr;
}

PDLevelpackCardRef PDLevelpackSelectionScene::getLevelpackCardByID(int id) const
{
    if (auto pages = getPagesContainer())
        for (const auto& child : pages->getChildren())
            if (auto c = std::dynamic_pointer_cast<PDLevelpackCard>(child))
                if (c->getLevelpackID() == id) return c;
    return nullptr;
}

// The delegate is cleared before removal, so a card that is still loading or closing cannot call
// the scene back afterwards. The local pointer keeps the card alive until both calls are done.
void PDLevelpackSelectionScene::removeLevelpackCardWithID(int id)
{
    if (auto card = getLevelpackCardByID(id)) {
        card->clearDelegate();
        card->removeFromParentAndCleanup(true);
    }
}

// The card and the thumbnail share the pages container, so the thumbnail's position can be used
// directly as the starting point. The target is the centre of the current page in strip
// coordinates: on a 480 by 320 screen, page 2 gives (1200, 160).
void PDLevelpackSelectionScene::setLevelpackCard(const PDLevelpackCardRef& card, const PDLevelpackThumbnailRef& thumbnail)
{
    engine::Size w = win();
    card->setPosition(thumbnail->getPosition());
    card->setTargetPosition({w.width * 0.5f + w.width * static_cast<float>(m_currentPage), w.height * 0.5f});
    card->setInitialPosition(thumbnail->getPosition());
    if (auto pages = getPagesContainer()) pages->addChild(card);
}

void PDLevelpackSelectionScene::resetRolloverStateForAllThumbnails()
{
    for (const auto& t : getLevelpackThumbnails()) t->resetRolloverAndLoadingState();
}

void PDLevelpackSelectionScene::removeDelegatesForAllLevelpackCards()
{
    if (auto pages = getPagesContainer())
        for (const auto& child : pages->getChildren())
            if (auto c = std::dynamic_pointer_cast<PDLevelpackCard>(child)) c->clearDelegate();
}

engine::NodeRef PDLevelpackSelectionScene::getGiftButton() const
{
    auto menu = getMenu();
    return menu ? menu->getChildByTag(kShareButtonTag) : nullptr;
}

engine::NodeRef PDLevelpackSelectionScene::getGameModeSwitchButton() const
{
    auto menu = getMenu();
    return menu ? menu->getChildByTag(kModeSwitchTag) : nullptr;
}

void PDLevelpackSelectionScene::logButton(const std::string& button)
{
    LogAPIHelper::logEvent(analytics::kLevelPacksClickButton, {{"button", button}});
}

// packNumber is 1-based, with 0 for targets that need no pack. m_leaving is not cleared again, so
// a scene object can be left through here once.
void PDLevelpackSelectionScene::goTo(int target, int packNumber, int previousScene)
{
    // One press can reach both the card's play button and the whole-card
    // area beneath it; the screen is left once.
    if (m_leaving) return;
    m_leaving = true;
    auto router = LoadingScene::sceneWithTargetScene(target, previousScene, kBackground);
    router->setLevelPackID(packNumber);
    router->replaceRunningScene();
}

void PDLevelpackSelectionScene::nextButtonClicked()
{
    // An arrow press during a drag is ignored; otherwise the press and the end of the swipe could
    // both turn a page.
    if (m_touchesHandler && m_touchesHandler->isTouchMoving()) return;
    logButton("Next pack button");
    navigateToNextPage();
}

void PDLevelpackSelectionScene::prevButtonClicked()
{
    if (m_touchesHandler && m_touchesHandler->isTouchMoving()) return;
    logButton("Previous pack button");
    navigateToPreviousPage();
}

void PDLevelpackSelectionScene::backToMenuButtonClicked()
{
    logButton("Back button");
    goTo(TargetScene::kMainMenu, 0);
}

void PDLevelpackSelectionScene::toggleGameMode()
{
    logButton("Game mode button");
    // The + 1 matches the 1-based numbering of sceneWithLevelPack. On the more-games page this
    // sends 903; if that number is later used to open this scene, it becomes record id 902 and
    // leads back to page 0.
    goTo(TargetScene::kGameModeSelection, getLevelpackIDFromPageNumber(m_currentPage) + 1, TargetScene::kLevelPackSelection);
}

void PDLevelpackSelectionScene::giftThisAppButtonClicked()
{
    logButton("Share this app button");
    PDLevelpackSelectionSceneAlertsHandler::sharedAlertsHandler()->showShareAlert();
}

void PDLevelpackSelectionScene::levelpackThumbnailWasClickedWithID(std::uint32_t id)
{
    if (m_bigCardIsCurrentlyDisplayed) return;
    // Paging is locked before anything else happens. It is released below if the thumbnail or pack
    // cannot be found, stays locked while a big card is open, and is left locked for a custom pack
    // because the scene is about to be replaced.
    disablePagesNavigation();
    // A card closed a moment ago may still be in the strip, waiting for its hidden call. That call
    // removes by id, so an old card left here could take the new one away with it.
    removeLevelpackCardWithID(static_cast<int>(id));
    auto thumbnail = getLevelpackThumbnailByID(id);
    auto pack = progress::GameData::getLevelsPacksByID(static_cast<int>(id) + 1);
    if (!thumbnail || !pack) {
        enablePagesNavigation();
        return;
    }
    if (!pack->isCustom()) {
        auto card = PDLevelpackCard::cardForLevelpackData(*pack, static_cast<int>(id), true, true);
        thumbnail->showLoadingScreen();
        // The card stays invisible at scale 0 until levelpackCardLoadedAsyncWithID shows it. Its
        // delegate and its place in the container must be set before loading starts, because that
        // callback arrives through the delegate and finds the card by searching the container.
        card->setScale(0);
        card->setDelegate(selfScene());
        setLevelpackCard(card, thumbnail);
        card->startAsyncLoading();
        m_bigCardIsCurrentlyDisplayed = true;
        resetRolloverStateForAllThumbnails();
        return;
    }
    // Custom packs have no big card and go straight to their level browser. The title is logged in
    // English so that log entries do not vary with the player's language.
    LogAPIHelper::logLevelpackCardClickWithLevelpackID(std::to_string(id + 1),
                                                       LocalizationHelper::localizeString(pack->title(), "en"));
    goTo(TargetScene::kCustomLevelBrowser, static_cast<int>(id) + 1);
}

// Either the card or the thumbnail may be missing by the time loading ends, so each is looked up
// and handled on its own.
void PDLevelpackSelectionScene::levelpackCardLoadedAsyncWithID(int id)
{
    if (auto card = getLevelpackCardByID(id)) card->showCard();
    if (auto thumbnail = getLevelpackThumbnailByID(static_cast<std::uint32_t>(id))) thumbnail->hideLoadingScreen();
}

void PDLevelpackSelectionScene::levelpackCardClickedWithID(int id)
{
    // Checked here as well as in goTo, so that a press arriving twice is also logged once.
    if (m_leaving) return;
    auto pack = progress::GameData::getLevelsPacksByID(id + 1);
    LogAPIHelper::logLevelpackCardClickWithLevelpackID(std::to_string(id + 1),
                                                       pack ? LocalizationHelper::localizeString(pack->title(), "en") : "");
    goTo(TargetScene::kLevelSelection, id + 1);
}

// Starts hiding the card and gives paging back at once. The card itself stays in the strip until
// levelpackCardHiddenWithID removes it.
void PDLevelpackSelectionScene::levelpackCardCloseButtonClickedWithID(int id)
{
    if (auto card = getLevelpackCardByID(id)) card->hideCard();
    enablePagesNavigation();
    m_bigCardIsCurrentlyDisplayed = false;
}

void PDLevelpackSelectionScene::levelpackCardHiddenWithID(int id)
{
    removeLevelpackCardWithID(id);
    // The cache is emptied after the card has left the strip, so the large pictures it loaded are
    // not held there.
    engine::TextureCache::shared().removeAllTextures();
}

void PDLevelpackSelectionScene::moreGamesCardClicked()
{
    LogAPIHelper::logMoreGamesCardClick();
    // Created at the first click and reused for later ones until onExit drops it. It receives a
    // weak pointer, so it does not keep the scene alive.
    if (!m_moreGamesHelper) m_moreGamesHelper = PDMoreGamesHelper::create(std::weak_ptr<PDLevelpackSelectionScene>(selfScene()));
    m_moreGamesHelper->openMoreGamesScreen();
}

void PDLevelpackSelectionScene::moreGamesScreenLoadingFailed() { goTo(TargetScene::kMoreGames, 0); }

void PDLevelpackSelectionScene::comingSoonCardClicked()
{
    LogAPIHelper::logEvent(analytics::kLevelPacksClickPlay, {{"levelpack_id", "none"}, {"levelpack_name", "Coming soon"}});
    progress::Ostrel::sharedInstance().promptForRating();
}

void PDLevelpackSelectionScene::updateStatsOnSync()
{
    auto menu = getMenu();
    if (menu) {
        // The old button goes before the new one takes the same tag, so getGameModeSwitchButton
        // finds a single match. Anchor, position and callback must repeat those in init, or the
        // button would move or change its action after a sync.
        menu->removeChildByTag(kModeSwitchTag, true);
        auto weak = std::weak_ptr<PDLevelpackSelectionScene>(selfScene());
        auto mode = PDGameModeSwitchButton::buttonWithTarget([weak](engine::MenuItem*) {
            if (auto s = weak.lock()) s->toggleGameMode();
        });
        mode->setAnchorPoint({0, 0});
        mode->setPosition(0, 0);
        menu->addChild(mode, 0, kModeSwitchTag);
    }
    auto state = progress::GameData::getGameState();
    const auto& packs = progress::GameData::getLevelPacks();
    for (const auto& t : getLevelpackThumbnails()) {
        auto i = static_cast<std::size_t>(t->getLevelpackID());
        // Thumbnail ids are positions in the catalogue as it was when the scene was built. The
        // list is read afresh here, so a position that is now out of range or empty is skipped.
        if (i >= packs.size() || !packs[i] || packs[i]->isCustom()) continue;
        t->displayCollectedStarsNumber(static_cast<unsigned>(state->getTotalStarsInLevelPackID(static_cast<int>(i))),
                                       static_cast<unsigned>(state->getMaxStarsInLevelPackID(static_cast<int>(i))));
    }
}

void PDLevelpackSelectionScene::onEnter()
{
    LogAPIHelper::logEvent(analytics::kLevelPacksOpenScreen);
    PDScene::onEnter();
}

void PDLevelpackSelectionScene::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    scheduleUpdate();
    // Swipes are accepted once the entry transition is over. With a big card open, registration is
    // left to enablePagesNavigation, which runs when the card is closed.
    if (m_touchesHandler && !m_bigCardIsCurrentlyDisplayed) {
        m_touchesHandler->registerWithTouchDispatcher();
        m_touchHandlerRegistered = true;
    }
    if (auto share = std::dynamic_pointer_cast<PDShareThisAppButton>(getGiftButton())) share->show();
    // The game-mode switch is pointed out once per game state.
    auto state = progress::GameData::getGameState();
    auto hint = getChildByTag<play::TutorialHighlight>(kHintTag);
    // With the threshold at 29, the hint first appears at 30 stars. The flag is set as soon as the
    // hint starts, so leaving halfway through still counts as having seen it.
    if (hint && !state->modesHintDisplayed() && state->getTotalStarsForGame() > kStarsForModesHint) {
        hint->start();
        state->setModesHintDisplayed(true);
    }
}

void PDLevelpackSelectionScene::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this, kSyncFinished);
    // A more-games answer that comes after the screen has gone changes nothing.
    m_moreGamesHelper.reset();
    // Delegates are cut before the children are removed, so a card finishing its load or a
    // thumbnail reacting during teardown has no scene to call. This also empties the scene for
    // good: the buttons and pages are built in init and not in onEnter, so returning to this menu
    // takes a new scene.
    if (auto pages = getPagesContainer())
        for (const auto& child : pages->getChildren()) {
            if (auto c = std::dynamic_pointer_cast<PDLevelpackCard>(child)) c->clearDelegate();
            else if (auto t = std::dynamic_pointer_cast<PDLevelpackThumbnail>(child)) t->setDelegate({});
        }
    if (m_touchesHandler) {
        m_touchesHandler->setDelegate(nullptr);
        m_touchesHandler->removeFromTouchDispatcher();
    }
    removeAllChildrenWithCleanup(true);
    PDScene::onExit();
}

// The touch entries are written only when a handler exists, so a reader of the dump must accept
// their absence before init.
void PDLevelpackSelectionScene::dumpState(nlohmann::json& state) const
{
    state["currentPage"] = m_currentPage;
    state["previousPage"] = m_previousPage;
    state["totalPages"] = m_totalPages;
    state["bigCardIsCurrentlyDisplayed"] = m_bigCardIsCurrentlyDisplayed;
    if (m_touchesHandler) {
        state["touchActive"] = m_touchesHandler->isTouchActive();
        state["touchMoved"] = m_touchesHandler->isTouchMoving();
    }
}
