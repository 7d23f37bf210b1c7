/*
 * Shows one pack of custom levels, own or downloaded, as pages of thumbnails. PDLoadLevel builds
 * the pages and asks the overrides here for the folder, the limit, the page size and the layout.
 * The pack's position is kept in one variable for the whole file, which pack() reads, so it has to
 * be set before the base class starts. Clicks end in routeTo, most of them carrying that position.
 * The create button depends on the number of levels against the limit and is hidden while levels
 * are being deleted.
 */
#include "editor/browsers/PDEditorLevelSelection.h"

#include "engine/base/Director.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDHelper.h"
#include "menus/levels/LevelStatsToggleButton.h"
#include "menus/packs/PDGameModeSwitchButton.h"
#include "menus/packs/PDGameModeSwitchButtonLabels.h"
#include "menus/packs/PDLevelpackSelectionHelper.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Shared by all instances: opening a screen for another pack changes what pack() returns in one
// that still exists. The value outlives the screen, so levelsPackPosition() can still be asked
// afterwards.
int g_packPosition = 0;

// Tablet and phone places (tablet pixels from the window centre unless said).
constexpr engine::Vec2 kTabletTitle{127, 645};
constexpr float kPhoneTitleX = 59, kPhoneTitleShift = -12, kPhoneTitleY = 294;
constexpr float kInstructionLeft = 390, kTabletInstructionDown = 283, kPhoneInstructionDown = 218;
constexpr float kDoneRight = 405;

engine::Size win() { return engine::Director::shared().getWinSize(); }
float p(float pixels) { return PDHelper::convertPixelsToPoints(pixels); }

} // namespace

engine::SceneRef PDEditorLevelSelection::sceneWithLevelsPack(int p)
{
    auto scene = engine::Scene::create();
    scene->addChild(levelSelectionScreenWithLevelsPack(p));
    return scene;
}

PDEditorLevelSelectionRef PDEditorLevelSelection::levelSelectionScreenWithLevelsPack(int p)
{
    // The set-up takes a weak pointer to the screen, so a shared owner must exist before it runs;
    // a constructor would be too early.
    auto screen = std::make_shared<PDEditorLevelSelection>();
    screen->initWithLevelsPack(p);
    return screen;
}

int PDEditorLevelSelection::levelsPackPosition() { return g_packPosition; }

engine::Vec2 PDEditorLevelSelection::titleSpot() const
{
    if (PDHelper::currentDeviceIsiPad()) return kTabletTitle;
    return {PDHelper::getWidthForiPhoneWithShift(kPhoneTitleX, kPhoneTitleShift), kPhoneTitleY};
}

void PDEditorLevelSelection::initWithLevelsPack(int position)
{
    // Before the base builds the pages: its hooks ask for the folder.
    g_packPosition = position;
    // The special packs are brought up to date before the base class builds anything from them.
    progress::GameData::updateSpecialLevelPacksState();
    PDLoadLevel::init();

    engine::Size w = win();
    const bool tablet = PDHelper::currentDeviceIsiPad();
    const float rowY = w.height / 2 - p(tablet ? kTabletInstructionDown : kPhoneInstructionDown);
    if (auto instruction = getInstruction()) instruction->setPosition(w.width / 2 - p(kInstructionLeft), rowY);
    if (auto done = getDoneButton()) {
        // Taking off half the width puts the button's right edge, not its centre, at kDoneRight.
        // If pixels and points are equal, a window 1024 wide and a button 200 wide give 512 + 405
        // - 100 = 817.
        done->setPosition(w.width / 2 + p(kDoneRight) - done->getContentSize().width / 2, rowY);
        // The button keeps its visible position apart from its present one, so a move has to set
        // both.
        done->setVisiblePosition(done->getPosition());
    }

    // The menu items belong to this screen's own tree, so a strong pointer in their callbacks
    // would form a cycle and the screen would never be freed.
    std::weak_ptr<PDEditorLevelSelection> weak = std::static_pointer_cast<PDEditorLevelSelection>(self());
    // Makes a menu callback from one of this class's methods; it does nothing once the screen is
    // gone.
    auto call = [weak](void (PDEditorLevelSelection::*method)()) {
        return [weak, method](engine::MenuItem*) {
            if (auto s = weak.lock()) ((*s).*method)();
        };
    };
    auto menu = getMenu();
    auto toggle = LevelStatsToggleButton::buttonWithTarget(call(&PDEditorLevelSelection::toggleStats));
    // Anchored at its lower right corner, the toggle stays inside the window's corner whatever its
    // size; the mode button does the same on the left.
    toggle->setAnchorPoint({1, 0});
    toggle->setPosition(w.width, 0);
    auto mode = PDGameModeSwitchButton::buttonWithTarget(call(&PDEditorLevelSelection::toggleGameMode));
    mode->setAnchorPoint({0, 0});
    mode->setPosition(0, 0);
    if (menu) {
        menu->addChild(toggle, 0, kStatsToggleTag);
        menu->addChild(mode, 0, kModeSwitchTag);
    }
    auto labels = PDGameModeSwitchButtonLabels::create();
    labels->setPosition(0, 0);
    addChild(labels, 0, kModeLabelsTag);
    // This comes last because it needs the thumbnails the base class has made and copies the place
    // of the done button set above.
    placeCreateButton(getThumbnails().size());
}

// The pack is looked up on each call and not kept, so callers see the present catalogue; they must
// allow for null.
progress::LevelPackRef PDEditorLevelSelection::pack() const { return progress::GameData::getLevelsPacksByID(g_packPosition); }

bool PDEditorLevelSelection::downloaded() const
{
    auto p = pack();
    // Without a pack this is false, so the folder and the limit fall back to those of the player's
    // own levels.
    return p && p->levelPackID() == progress::LevelPack::DownloadedLevelsPackID;
}

std::vector<std::string> PDEditorLevelSelection::getSavedLevelsFilesList()
{
    return getSavedLevelsFilesListFromFolder(downloaded() ? progress::GameData::kDownloadedLevelsFolder
                                                          : progress::GameData::kSavedLevelsFolder);
}

int PDEditorLevelSelection::getSavedLevelsNumberLimit() const
{
    return downloaded() ? progress::GameData::kMaxDownloadedLevels : progress::GameData::kMaxSavedLevels;
}

int PDEditorLevelSelection::getNumberOfThumbnailsPerPage() const
{
    return PDHelper::currentDeviceIsiPad() ? kTabletThumbnailsPerPage : kPhoneThumbnailsPerPage;
}

PDLoadLevelThumbnailRef PDEditorLevelSelection::createThumbnailWithID(std::uint32_t index, const std::string& path)
{
    return PDLoadLevelThumbnail::levelpackThumbnailWithID<PDEditorCustomLevelThumbnail>(index, path);
}

void PDEditorLevelSelection::createThumbnailsForSavedLevels()
{
    PDLoadLevel::createThumbnailsForSavedLevels();
    auto state = progress::GameData::getGameState();
    // Results are looked up by file name and not by place in the list, so deleting one level does
    // not shift the results of the others.
    for (const auto& t : getLevelThumbnails()) {
        const std::string& path = t->dataFilename();
        const int mode = state->isLevelWIthFilenameCompleted(path);
        const bool cheated = state->isLevelWithFilenameCheated(path);
        // A cheated level gets only the cheated mark, even if it was completed; a mode of 0 means
        // not completed. Stars, time and score are set in either case.
        if (mode > 0 && !cheated) t->markAsCompletedInMode(mode);
        if (cheated) t->markAsCheated();
        t->showStars(state->getTotalStarsForLevelWithFilename(path));
        t->setLevelTime(state->getPlayTimeForLevelWithFilename(path));
        t->setScore(state->getScoreForLevelWithFilename(path));
    }
}

unsigned PDEditorLevelSelection::reorderThumbnails(const std::vector<PDLoadLevelThumbnailRef>& thumbnails, bool animated)
{
    const bool tablet = PDHelper::currentDeviceIsiPad();
    PDLevelpackSelectionHelper::Thumbnails list(thumbnails.begin(), thumbnails.end());
    return PDLevelpackSelectionHelper::sortAndPositionThumbnails(
        list, win(), 0, cardsPositions(), kVerticalSpace, tablet ? kTabletVerticalShift : kPhoneVerticalShift,
        kHorizontalSpace, 0, kColumns, tablet ? kTabletRows : kPhoneRows, animated);
}

engine::NodeRef PDEditorLevelSelection::createBackground()
{
    auto p = pack();
    // A pack without a card background is treated like a missing pack and gets the game-mode
    // background.
    return Background::backgroundWithImage(p && !p->cardBackground().empty() ? p->cardBackground() : kModeBackground);
}

std::vector<PDEditorCustomLevelThumbnailRef> PDEditorLevelSelection::getLevelThumbnails() const
{
    std::vector<PDEditorCustomLevelThumbnailRef> list;
    // Thumbnails of another class are left out, since only this class has the level marks.
    for (const auto& t : getThumbnails())
        if (auto c = std::dynamic_pointer_cast<PDEditorCustomLevelThumbnail>(t)) list.push_back(c);
    return list;
}

engine::NodeRef PDEditorLevelSelection::getCreateButton() const
{
    auto menu = getMenu();
    return menu ? menu->getChildByTag(kCreateButtonTag) : nullptr;
}

void PDEditorLevelSelection::placeCreateButton(std::size_t levels)
{
    auto menu = getMenu();
    if (!menu) return;
    // The old button goes first, so a repeated call never leaves two, and a full folder is left
    // with none.
    menu->removeChildByTag(kCreateButtonTag, true);
    // With a limit of 20, 19 levels still get the button and 20 do not.
    if (static_cast<int>(levels) >= getSavedLevelsNumberLimit()) return;
    std::weak_ptr<PDEditorLevelSelection> weak = std::static_pointer_cast<PDEditorLevelSelection>(self());
    auto create = PDEditorDoneButton::buttonWithTarget(
        [weak](engine::MenuItem*) {
            if (auto s = weak.lock()) s->gotoEditor();
        },
        LocalizationHelper::localizeString(kCreateLabelKey));
    engine::Size w = win();
    // An empty folder shows the button in the middle and hides the instruction. Otherwise it
    // stands in the done button's place, which works because the create button is faded out in
    // delete mode.
    if (levels == 0) {
        create->setPosition(w.width / 2, w.height / 2);
        if (auto instruction = getInstruction()) instruction->setVisible(false);
    } else if (auto done = getDoneButton()) {
        create->setPosition(done->getPosition());
    }
    // The visible position is set before the button is shown, so that it appears where it was just
    // placed.
    create->setVisiblePosition(create->getPosition());
    create->showInstantly();
    menu->addChild(create, 0, kCreateButtonTag);
}

// ---- buttons ----

void PDEditorLevelSelection::logButton(const std::string& button)
{
    LogAPIHelper::logEvent(analytics::kLevelsClickButton, {{"button", button}});
}

void PDEditorLevelSelection::levelpackThumbnailWasClickedWithID(std::uint32_t id)
{
    // The level's place in the pack's list, looked up by its file, so the
    // number stays right however the list has changed since the page was made.
    int number = static_cast<int>(id) + 1;
    // The pack's list is refreshed before the search, so files added or deleted since the page was
    // built are counted.
    progress::GameData::updateSpecialLevelPacksState();
    auto p = pack();
    for (const auto& t : getThumbnails()) {
        if (t->getLevelpackID() != id || !p || !p->levels()) continue;
        const auto& levels = *p->levels();
        // A thumbnail with id 4 would give number 5, but if its file is now at index 2 the number
        // becomes 3. A file not found in the list keeps the number made from the id.
        auto at = std::find(levels.begin(), levels.end(), t->dataFilename());
        if (at != levels.end()) number = static_cast<int>(at - levels.begin()) + 1;
    }
    levelButtonClicked(number);
}

void PDEditorLevelSelection::levelButtonClicked(int n)
{
    auto p = pack();
    // The title is logged in English whatever language the player uses, so one pack has one name
    // in the events.
    LogAPIHelper::logEvent(analytics::kLevelsClickLevel,
                           {{"levelpack_name", p ? LocalizationHelper::localizeString(p->title(), "en") : ""},
                            {"levelpack_id", std::to_string(g_packPosition)},
                            {"level_id", std::to_string(n)}});
    routeTo(TargetScene::kCustomLevelGame, p ? p->cardBackground() : kModeBackground, g_packPosition, n);
}

void PDEditorLevelSelection::toggleStats()
{
    logButton("Stats button");
    // The switch goes to the thumbnails on all pages, not just the visible one, so they agree when
    // the player turns the page.
    for (const auto& t : getLevelThumbnails()) t->toggleStats();
}

void PDEditorLevelSelection::toggleGameMode()
{
    logButton("Mode button");
    routeTo(TargetScene::kGameModeSelection, kModeBackground, g_packPosition, 0, {}, TargetScene::kCustomLevelBrowser);
}

void PDEditorLevelSelection::backToMenuButtonClicked()
{
    logButton("Back button");
    auto p = pack();
    routeTo(TargetScene::kLevelPackSelection, p ? p->cardBackground() : kModeBackground, g_packPosition);
}

void PDEditorLevelSelection::gotoEditor() { routeTo(TargetScene::kEditor, kModeBackground); }

void PDEditorLevelSelection::initializeDeletionSequence()
{
    PDLoadLevel::initializeDeletionSequence();
    // A full folder has no create button; the cast then gives null and nothing is faded.
    if (auto create = std::dynamic_pointer_cast<PDEditorDoneButton>(getCreateButton())) create->hideWithDuration(kDoneFadeSeconds);
}

void PDEditorLevelSelection::exitDeletionSequence()
{
    PDLoadLevel::exitDeletionSequence();
    // A full folder that has lost a level may take a new one again.
    if (!getCreateButton()) placeCreateButton(getThumbnails().size());
    // The button is looked up again here because the line above may just have made it.
    if (auto create = std::dynamic_pointer_cast<PDEditorDoneButton>(getCreateButton())) create->showWithDuration(kDoneFadeSeconds);
}

void PDEditorLevelSelection::onEnter()
{
    LogAPIHelper::logEvent(analytics::kLevelsOpenScreen);
    // PDScene is named directly, which passes over any onEnter of PDLoadLevel, so this screen logs
    // its own opening event instead.
    PDScene::onEnter();
}

void PDEditorLevelSelection::dumpState(nlohmann::json& state) const
{
    // The base class writes its entries first; those added below are worked out at the time of the
    // dump, so they show the present pack and limit.
    PDLoadLevel::dumpState(state);
    state["levelsPackPosition"] = g_packPosition;
    state["downloaded"] = downloaded();
    state["levelsLimit"] = getSavedLevelsNumberLimit();
    state["hasCreateButton"] = getCreateButton() != nullptr;
}
