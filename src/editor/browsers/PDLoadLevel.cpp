/*
 * Builds pages of thumbnails from a folder of level files and keeps only the shown page's contents
 * in memory. Page changes pass through updateNavigationButtonsAndPagesNavigator, which unloads the
 * page just left and queues the new one; checkQueue moves waiting thumbnails to the workers, and
 * levelDataLoaded frees a place and calls it again. Deleting a level closes the gap in ids, layout
 * and pages without reading the page anew. Leaving goes through routeTo, which lets one departure
 * through and ignores later ones.
 */
#include "editor/browsers/PDLoadLevel.h"

#include "editor/widgets/LabelPlate.h"

#include "editor/level/PDEditorLevelData.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/packs/PDLevelpackSelectionHelper.h"
#include "platform/host/Workers.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Tablet pixels from the window centre.
constexpr float kInstructionLeft = 325, kInstructionDown = 225;
constexpr float kDoneRight = 340, kDoneDown = 220;
// These two are points from the bottom of the window and go to setPosition without p(), unlike the
// distances above.
constexpr float kTabletDotsY = 66, kPhoneDotsY = 25.2f;

engine::Size win() { return engine::Director::shared().getWinSize(); }
float p(float pixels) { return PDHelper::convertPixelsToPoints(pixels); }

} // namespace

engine::SceneRef PDLoadLevel::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(layer());
    return scene;
}

PDLoadLevelRef PDLoadLevel::layer()
{
    // init runs after make_shared, not in a constructor: selfBrowser needs an owning shared_ptr,
    // and the virtual hooks must reach a derived browser.
    auto browser = std::make_shared<PDLoadLevel>();
    browser->init();
    return browser;
}

PDLoadLevel::PDLoadLevel() = default;

PDLoadLevel::~PDLoadLevel()
{
    m_loadingQueue.clear();
    m_loadingThumbnails.clear();
    // Waits for the reads still running; what they hand back finds no thumbnail.
    m_readers.reset();
}

void PDLoadLevel::init()
{
    m_inDeletionState = false;
    m_leavingBrowser = false;
    // The thumbnail hooks end in checkQueue, which dereferences m_readers, so the pool has to
    // exist before the base init can call them.
    if (!m_readers) m_readers = std::make_unique<platform::Workers>(kMaxReads);
    PDLevelpackSelectionScene::init();
    LogAPIHelper::editorOpenLoadLevelMenu();

    // No game modes and no gift on this screen.
    removeChildByTag(kHintTag, true);
    removeChildByTag(kModeLabelsTag, true);
    auto menu = getMenu();
    if (menu) {
        menu->removeChildByTag(kModeSwitchTag, true);
        menu->removeChildByTag(kShareButtonTag, true);
    }

    engine::Size w = win();
    auto instruction =
        MenuArt::label(kInstructionFont, LocalizationHelper::localizeString(kInstructionKey), {0, 0.5f});
    instruction->setPosition(w.width / 2 - p(kInstructionLeft), w.height / 2 - p(kInstructionDown));
    instruction->setOpacity(instructionOpacity());
    LabelPlate::under(*instruction, kInstructionPlateFrame, LabelPlate::Fit::Line, kInstructionPlateMargins);
    addChild(instruction, 0, kInstructionTag);

    // The menu under this screen holds the button, and the button holds the callback; a strong
    // pointer here would keep the screen alive for good.
    std::weak_ptr<PDLoadLevel> weak = selfBrowser();
    auto done = PDEditorDoneButton::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto b = weak.lock()) b->exitDeletionSequence();
    });
    // Half the width is taken off so that, with a centred anchor, the button's right edge stands
    // p(340) right of the window's centre whatever the length of its text.
    done->setPosition(w.width / 2 + p(kDoneRight) - done->getContentSize().width / 2, w.height / 2 - p(kDoneDown));
    done->setVisiblePosition(done->getPosition());
    done->hideInstantly();
    if (menu) menu->addChild(done, 0, kDoneButtonTag);

    if (auto dots = getNavigation()) dots->setPosition(w.width / 2, PDHelper::currentDeviceIsiPad() ? kTabletDotsY : kPhoneDotsY);
}

void PDLoadLevel::loadRequiredTextureAtlases()
{
    loadTextureAtlases({"hud_global", "levelpack_elements", "levelselect_modeswitch", "levelselect_statsswitch",
                        "hud_editor", "editor_elements"});
}

engine::NodeRef PDLoadLevel::createBackground() { return Background::backgroundWithImage(kBackground); }

engine::LabelBMFontRef PDLoadLevel::createTitle()
{
    auto title = MenuArt::label(kTitleFont, LocalizationHelper::localizeString(kTitleKey));
    LabelPlate::under(*title, kTitlePlateFrame, LabelPlate::Fit::Line, kTitlePlateMargins);
    return title;
}

// The pack list is ignored, since the thumbnails here stand for files and not for catalogue packs.
void PDLoadLevel::createCardsAndThumbnailsForLevelpacks(const progress::LevelPackList&) { createThumbnailsForSavedLevels(); }

std::vector<std::string> PDLoadLevel::getSavedLevelsFilesList()
{
    return getSavedLevelsFilesListFromFolder(progress::GameData::kSavedLevelsFolder);
}

std::vector<std::string> PDLoadLevel::getSavedLevelsFilesListFromFolder(const std::string& folder)
{
    // A folder that gives no list is treated like an empty one, so callers need no separate case.
    return progress::GameData::getLevelsFilenamesInFolder(folder).value_or(std::vector<std::string>{});
}

PDLoadLevelThumbnailRef PDLoadLevel::createThumbnailWithID(std::uint32_t index, const std::string& path)
{
    return PDLoadLevelThumbnail::levelpackThumbnailWithID(index, path);
}

void PDLoadLevel::createThumbnailsForSavedLevels()
{
    auto pages = createPagesContainer();
    auto me = selfBrowser();
    std::vector<PDLoadLevelThumbnailRef> thumbnails;
    std::uint32_t index = 0;
    for (const auto& path : getSavedLevelsFilesList()) {
        // Ids count from 0 in the order of the file list. deleteThumbnail numbers them again to
        // keep this true.
        auto thumbnail = createThumbnailWithID(index++, path);
        thumbnail->setDelegate(std::static_pointer_cast<PDLevelpackThumbnailDelegate>(me));
        thumbnail->setLoadLevelDelegate(std::static_pointer_cast<PDLoadLevelThumbnailDelegate>(me));
        // With columns 200 points apart, for example, a name may be 190 points wide.
        thumbnail->setMaximumNameWidth(kNameShareOfColumn * columnPitch());
        thumbnail->hideInstantly();
        pages->addChild(thumbnail);
        thumbnails.push_back(thumbnail);
    }
    // The page count must be set before the dots are made and before the update below, which also
    // starts the first reads.
    m_totalPages = static_cast<int>(reorderThumbnails(thumbnails, false));
    if (auto dots = getNavigation()) dots->createPagesDotsForNumberOfPages(static_cast<unsigned>(m_totalPages));
    updateNavigationButtonsAndPagesNavigator();
}

float PDLoadLevel::columnPitch() const
{
    return std::floor(p(static_cast<float>(PDLevelpackSelectionHelper::kHorizontalSpace)));
}

unsigned PDLoadLevel::reorderThumbnails(const std::vector<PDLoadLevelThumbnailRef>& thumbnails, bool animated)
{
    PDLevelpackSelectionHelper::Thumbnails list(thumbnails.begin(), thumbnails.end());
    return PDLevelpackSelectionHelper::sortAndPositionThumbnails(
        list, win(), 0, cardsPositions(), kVerticalSpace, kVerticalShift, PDLevelpackSelectionHelper::kHorizontalSpace,
        PDLevelpackSelectionHelper::kHorizontalShift, PDLevelpackSelectionHelper::kColumns,
        PDLevelpackSelectionHelper::kRows, animated);
}

// Children come back in the order the container holds them, and nodes of other types are skipped.
// getThumbnailsFromPage cuts its pages from this order, so it has to match the order in which they
// are laid out.
std::vector<PDLoadLevelThumbnailRef> PDLoadLevel::getThumbnails() const
{
    std::vector<PDLoadLevelThumbnailRef> list;
    if (auto pages = getPagesContainer())
        for (const auto& child : pages->getChildren())
            if (auto t = std::dynamic_pointer_cast<PDLoadLevelThumbnail>(child)) list.push_back(t);
    return list;
}

std::vector<PDLoadLevelThumbnailRef> PDLoadLevel::getThumbnailsFromPage(int page) const
{
    auto all = getThumbnails();
    const auto perPage = static_cast<std::size_t>(getNumberOfThumbnailsPerPage());
    // A negative page is turned away before the cast below would make it a huge unsigned number.
    if (page < 0 || perPage == 0) return {};
    // Both ends are held to the list size. With 19 thumbnails at 8 a page, page 2 gives 16 to 19,
    // three items, and page 3 gives 19 to 19, an empty list rather than an error.
    const std::size_t begin = std::min(all.size(), static_cast<std::size_t>(page) * perPage);
    const std::size_t end = std::min(all.size(), begin + perPage);
    return {all.begin() + static_cast<std::ptrdiff_t>(begin), all.begin() + static_cast<std::ptrdiff_t>(end)};
}

void PDLoadLevel::updateNavigationButtonsAndPagesNavigator()
{
    PDLevelpackSelectionScene::updateNavigationButtonsAndPagesNavigator();
    loadDataForCurrentThumbnails();
}

// ---- lazy reading ----

void PDLoadLevel::loadDataForCurrentThumbnails()
{
    // The old page leaves the queue first, so its waiting thumbnails cannot be read ahead of the
    // new page's.
    unloadDataForPreviousThumbnails();
    for (const auto& t : getThumbnailsFromPage(m_currentPage)) queueThumbnail(t);
    checkQueue();
}

void PDLoadLevel::unloadDataForPreviousThumbnails()
{
    // Equal numbers mean the same page is being refreshed, and its data must stay. A thumbnail
    // already being read is not taken out of m_loadingThumbnails here; levelDataLoaded does that
    // when the read comes back.
    if (m_previousPage != m_currentPage) {
        for (const auto& t : getThumbnailsFromPage(m_previousPage)) {
            m_loadingQueue.erase(std::remove(m_loadingQueue.begin(), m_loadingQueue.end(), t), m_loadingQueue.end());
            t->unloadLevelData();
        }
    }
    checkQueue();
}

void PDLoadLevel::queueThumbnail(const PDLoadLevelThumbnailRef& thumbnail)
{
    // Together with the search below, this keeps a thumbnail from standing in the queue twice or
    // being read again, so queueing the same page repeatedly does no harm.
    if (thumbnail->isLoaded() || thumbnail->isLoading()) return;
    if (std::find(m_loadingQueue.begin(), m_loadingQueue.end(), thumbnail) != m_loadingQueue.end()) return;
    m_loadingQueue.push_back(thumbnail);
}

void PDLoadLevel::checkQueue()
{
    // With eight thumbnails queued and no reads out, three start and five wait; each read that
    // returns lets another start.
    while (!m_loadingQueue.empty() && m_loadingThumbnails.size() < kMaxReads) {
        // A thumbnail whose cancelled read is still out waits for it to come
        // back; it holds its place until then.
        auto it = std::find_if(m_loadingQueue.begin(), m_loadingQueue.end(),
                               [](const PDLoadLevelThumbnailRef& t) { return !t->hasReadOut(); });
        if (it == m_loadingQueue.end()) break;
        auto thumbnail = *it;
        // The entry leaves the queue before its read is tried, so the loop ends even if
        // loadLevelData refuses. A refused thumbnail takes no place among the reads and is not
        // tried again until something queues it.
        m_loadingQueue.erase(it);
        if (thumbnail->loadLevelData(*m_readers)) m_loadingThumbnails.push_back(thumbnail);
    }
    m_mostReads = std::max(m_mostReads, m_loadingThumbnails.size());
}

void PDLoadLevel::levelDataLoaded(PDLoadLevelThumbnail& thumbnail)
{
    // initializeDeletionSequence marks only thumbnails that are loaded at that moment; one whose
    // read ends later in delete mode is marked here.
    if (m_inDeletionState && thumbnail.isLoaded() && !thumbnail.inDeletionState()) thumbnail.showDeletionState();
    m_loadingThumbnails.erase(std::remove_if(m_loadingThumbnails.begin(), m_loadingThumbnails.end(),
                                             [&](const PDLoadLevelThumbnailRef& t) { return t.get() == &thumbnail; }),
                              m_loadingThumbnails.end());
    checkQueue();
}

void PDLoadLevel::waitForReads()
{
    if (m_readers) m_readers->waitIdle();
}

// ---- choosing and deleting ----

void PDLoadLevel::routeTo(int target, const std::string& background, int packPosition, int levelNumber,
                          const std::optional<std::string>& levelPath, int previousScene)
{
    // The flag is cleared only in init, so a second tap while the scene is being replaced cannot
    // start another route.
    if (m_leavingBrowser) return;
    m_leavingBrowser = true;
    auto router = LoadingScene::sceneWithTargetScene(target, previousScene, background);
    // Zero stands for "not given" for both the pack and the level number, so those are passed on
    // only when set.
    if (packPosition) router->setLevelPackID(packPosition);
    if (levelNumber) router->setLevelID(levelNumber);
    if (levelPath) router->setLevelPath(*levelPath);
    router->replaceRunningScene();
}

void PDLoadLevel::thumbnailClicked(PDLoadLevelThumbnail& thumbnail)
{
    // Checked here as well as in routeTo, so that an ignored tap is not logged as a level being
    // loaded.
    if (m_leavingBrowser) return;
    LogAPIHelper::editorLoadLevel();
    routeTo(TargetScene::kEditor, kEditorBackground, 0, 0, thumbnail.dataFilename());
}

void PDLoadLevel::backToMenuButtonClicked() { routeTo(TargetScene::kEditor, kEditorBackground); }

PDEditorDoneButtonRef PDLoadLevel::getDoneButton() const
{
    auto menu = getMenu();
    return menu ? menu->getChildByTag<PDEditorDoneButton>(kDoneButtonTag) : nullptr;
}

void PDLoadLevel::initializeDeletionSequence()
{
    for (const auto& t : getThumbnails())
        if (t->isLoaded() && !t->inDeletionState()) t->showDeletionState();
    // Text and plate both go to zero here; exitDeletionSequence brings the text back to
    // instructionOpacity() and the plate to 255.
    fadeInstruction(0, 0);
    if (auto done = getDoneButton()) done->showWithDuration(kDoneFadeSeconds);
    m_inDeletionState = true;
}

void PDLoadLevel::exitDeletionSequence()
{
    for (const auto& t : getThumbnails())
        if (t->inDeletionState()) t->hideDeletionState();
    fadeInstruction(instructionOpacity(), 255);
    if (auto done = getDoneButton()) done->hideWithDuration(kDoneFadeSeconds);
    m_inDeletionState = false;
}

std::uint8_t PDLoadLevel::instructionOpacity()
{
    return PDHelper::currentDeviceIsiPad() ? kInstructionOpacity : kPhoneInstructionOpacity;
}

void PDLoadLevel::fadeInstruction(std::uint8_t textOpacity, std::uint8_t plateOpacity)
{
    auto instruction = std::dynamic_pointer_cast<engine::LabelBMFont>(getInstruction());
    if (!instruction) return;
    // The plate stays whole under the dimmed text and goes with it in delete mode.
    engine::NodeRef plate = LabelPlate::of(*instruction);
    for (const auto& [part, opacity] : {std::pair{engine::NodeRef(instruction), textOpacity}, std::pair{plate, plateOpacity}}) {
        if (!part) continue;
        // Without this, entering and leaving delete mode quickly would leave two fades pulling the
        // same node towards different opacities.
        part->stopAllActions();
        part->runAction(engine::EaseExponentialOut::create(engine::FadeTo::create(kInstructionFadeSeconds, opacity)));
    }
}

void PDLoadLevel::forgetThumbnail(const PDLoadLevelThumbnail& thumbnail)
{
    // Only the waiting entry goes. A read already running keeps its place until levelDataLoaded
    // removes it.
    m_loadingQueue.erase(std::remove_if(m_loadingQueue.begin(), m_loadingQueue.end(),
                                        [&](const PDLoadLevelThumbnailRef& t) { return t.get() == &thumbnail; }),
                         m_loadingQueue.end());
}

void PDLoadLevel::deleteThumbnail(PDLoadLevelThumbnail& thumbnail)
{
    if (m_leavingBrowser) return;
    // Removal from the parent may drop the last other reference, so this one keeps the thumbnail
    // alive to the end of the method.
    auto keep = thumbnail.self();
    const std::string path = thumbnail.dataFilename();
    std::vector<PDLoadLevelThumbnailRef> remaining;
    for (const auto& t : getThumbnails())
        if (t->dataFilename() != path) remaining.push_back(t);
    // Taken before the removal, while the page boundaries still hold. With 8 a page, deleting
    // index 3 on page 0 moves index 8 into place 7, so the first thumbnail of the next page is the
    // one that comes into view.
    auto nextPage = getThumbnailsFromPage(m_currentPage + 1);
    PDLoadLevelThumbnailRef next = nextPage.empty() ? nullptr : nextPage.front();

    PDEditorLevelData::deleteSavedLevelDataFile(path);
    thumbnail.setDelegate({});
    forgetThumbnail(thumbnail);
    thumbnail.removeFromParentAndCleanup(true);
    // Called after the file is deleted, so that anything it reads from the folder no longer
    // includes this level.
    progress::GameData::updateSpecialLevelPacksState();

    // The layout below is handed this same list, so the positions of the old layout are dropped
    // first.
    cardsPositions().clear();
    // Returning here also keeps the code below from navigating to page -1 when no pages are left.
    if (remaining.empty()) {
        lastLevelDeleted();
        return;
    }
    // A thumbnail's id is its place in the file list, which has just closed up.
    for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i]->setNewLevelpackID(static_cast<std::uint32_t>(i));
    // The thumbnail that moves into view belonged to a page that was not being read, so it needs
    // queueing of its own.
    if (next) queueThumbnail(next);
    checkQueue();

    m_totalPages = static_cast<int>(reorderThumbnails(remaining, true));
    if (auto dots = getNavigation()) dots->createPagesDotsForNumberOfPages(static_cast<unsigned>(m_totalPages));
    // Nine levels at 8 a page make two pages; deleting the ninth while on page 1 leaves one page,
    // so the screen goes to page 0. Otherwise the base version is called, which leaves out this
    // class's reading step: the page's other thumbnails were queued when it was shown.
    if (m_currentPage >= m_totalPages) navigateToPage(m_totalPages - 1);
    else PDLevelpackSelectionScene::updateNavigationButtonsAndPagesNavigator();
}

// ---- stage ----

void PDLoadLevel::onEnter()
{
    // Not the pack screen: its open event is not logged here.
    PDScene::onEnter();
}

void PDLoadLevel::onExit()
{
    // Delegates are cleared before the base exit, so a read that ends later does not call back
    // into a screen that has left the stage. Clearing the queue keeps waiting reads from starting.
    for (const auto& t : getThumbnails()) {
        t->setLoadLevelDelegate({});
        t->setDelegate({});
    }
    m_loadingQueue.clear();
    PDLevelpackSelectionScene::onExit();
}

void PDLoadLevel::dumpState(nlohmann::json& state) const
{
    PDLevelpackSelectionScene::dumpState(state);
    state["inDeletionState"] = m_inDeletionState;
    state["queued"] = m_loadingQueue.size();
    state["loading"] = m_loadingThumbnails.size();
    // This cannot exceed kMaxReads, because checkQueue adds a read only while fewer than that are
    // out.
    state["mostReadsAtOnce"] = m_mostReads;
    state["thumbnailsPerPage"] = getNumberOfThumbnailsPerPage();
}
