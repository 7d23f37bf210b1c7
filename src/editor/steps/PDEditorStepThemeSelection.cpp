/*
 * Lets the player pick a pack's theme and applies it to the level. A choice enters through
 * themeSelectedWithID, which starts a background load and a line art filter run; their callbacks
 * store the results in members and call checkImageAndBackgroundProcessingStatus, which hands both
 * to the delegate once neither is missing. In between, the popup takes the place of the buttons.
 * Closing the menu with no theme chosen posts the next step instead.
 */
#include "editor/steps/PDEditorStepThemeSelection.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/menus/PDEditorSetThemeButton.h"
#include "editor/steps/PDEditorStepNavigationButton.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

// Needs the step to be owned by a shared_ptr already, otherwise shared_from_this() throws; init
// relies on this, so it can't be run from a constructor.
std::shared_ptr<PDEditorStepThemeSelection> PDEditorStepThemeSelection::self()
{
    return std::static_pointer_cast<PDEditorStepThemeSelection>(shared_from_this());
}

void PDEditorStepThemeSelection::init()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    auto processing = PDEditorProcessingPopup::processingPopup();
    processing->placeInWindowCentre();
    processing->hideWithDuration(0);
    addChild(processing, 3, kProcessingPopupTag);

    // The buttons and the theme menu live inside this step, so their callbacks hold it weakly to
    // avoid keeping it alive through its own children.
    const std::weak_ptr<PDEditorStepThemeSelection> weak = self();
    auto next = PDEditorStepNavigationButton::nextStepButtonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->nextButtonClicked();
    });
    next->setPosition({kNextX * win.width, kButtonsY * win.height});
    next->setVisiblePosition(next->getPosition());
    next->setTag(kNextTag);
    auto setTheme = PDEditorSetThemeButton::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->showSelectionScreen();
    });
    setTheme->setPosition({kSetThemeX * win.width, kButtonsY * win.height});
    setTheme->setVisiblePosition(setTheme->getPosition());
    setTheme->setTag(kSetThemeTag);
    setTheme->hideWithDuration(0);
    auto menu = engine::Menu::create({next, setTheme});
    menu->setPosition({0, 0});
    addChild(menu, 1, kMenuTag);

    auto themes = PDEditorSetThemeMenu::menuTarget([weak] {
        if (auto s = weak.lock()) s->setThemeMenuCancelButtonClicked();
    });
    themes->setDelegate(self());
    themes->hideInstantly();
    addChild(themes, 2, kThemeMenuTag);

    // These three are shown and hidden by this step's own methods, at other moments than the step
    // itself.
    setIgnoredObjects({kProcessingPopupTag, kThemeMenuTag, kSetThemeTag});
    m_useInvertedLinesColor = false;
    // Set on every init, so showSelectionScreenAtStart(false) has an effect only when called after
    // it.
    m_showMenuAtStart = true;
}

// The button is a child of the menu, not of the step, so the lookup goes through the menu. The
// result can be null and callers test for it.
PDEditorMenuButtonRef PDEditorStepThemeSelection::getSetThemeButton() const
{
    auto menu = getMenu();
    return menu ? menu->getChildByTag<PDEditorMenuButton>(kSetThemeTag) : nullptr;
}

PDEditorMenuButtonRef PDEditorStepThemeSelection::getNextButton() const
{
    auto menu = getMenu();
    return menu ? menu->getChildByTag<PDEditorMenuButton>(kNextTag) : nullptr;
}

float PDEditorStepThemeSelection::showWithDuration(float duration)
{
    m_themeChanged = false;
    // onExit clears this delegate, so a step that is shown again has to set it anew.
    if (auto themes = getSelectionScreen()) themes->setDelegate(self());
    const float shown = PDEditorStep::showWithDuration(duration);
    if (m_showMenuAtStart) showSelectionScreen();
    return shown;
}

// Detaches the theme menu and a background still loading, so neither reports to a step that has
// left the stage.
void PDEditorStepThemeSelection::onExit()
{
    if (auto themes = getSelectionScreen()) themes->setDelegate({});
    if (m_pendingBackground) m_pendingBackground->setDelegate({});
    PDEditorStep::onExit();
}

int PDEditorStepThemeSelection::getThemeID() const
{
    auto d = delegate();
    return d ? d->getThemeID() : 0;
}

// Takes an index into the level packs: with 12 packs, 0 to 11 are accepted and anything else is
// ignored. The analytics call counts from one, so index 3 is logged as 4.
void PDEditorStepThemeSelection::themeSelectedWithID(int themeID)
{
    auto d = delegate();
    const auto& packs = progress::GameData::getLevelPacks();
    // Another choice waits until the last one is on the canvas.
    if (!d || isProcessing() || themeID < 0 || static_cast<std::size_t>(themeID) >= packs.size()) return;
    const auto& pack = packs[static_cast<std::size_t>(themeID)];
    LogAPIHelper::editorClickThemeButton();
    LogAPIHelper::editorChangeTheme(themeID + 1, LocalizationHelper::localizeString(pack->title(), "en"));
    // Has to be set before setThemeMenuCancelButtonClicked() below, which would otherwise take the
    // choice for a cancel and post the next step.
    m_themeChanged = true;
    d->setThemeID(themeID);
    setThemeMenuCancelButtonClicked();
    // Comes after the menu is closed, because closing it brings the set-theme button back and this
    // call hides it again.
    showProcessingPopupWithText(LocalizationHelper::localizeString("editor_label_processing"));

    m_useInvertedLinesColor = pack->useNegativeLines();
    m_newLevelColor = pack->plandrelColor();
    // Drops what an earlier choice left, so the check can't pair the new background with old line
    // art.
    m_loadedBackground.reset();
    m_filteredImage.reset();

    // The background and the line art are made at the same time.
    m_backgroundPending = true;
    // Both flags are up before either job starts, so a callback that comes during a start call
    // clears its flag for good.
    m_filterPending = true;
    m_pendingBackground = Background::asyncLoadingBackgroundWithImage(pack->background());
    m_pendingBackground->hideWithDuration(0);
    m_pendingBackground->setDelegate(self());
    // Loading starts last: backgroundFinishedAsyncLoading accepts only the background held in
    // m_pendingBackground, so the member and the delegate must be in place first.
    m_pendingBackground->startAsyncLoading();
    PDImageFilters::sharedImageFilters().applyFilterPlandrelToImage(
        d->getOriginalLevelImage(), d->getFilterRate(), m_useInvertedLinesColor,
        std::dynamic_pointer_cast<PDImageFiltersTarget>(shared_from_this()), false);
}

void PDEditorStepThemeSelection::themeSelectionMenuDisplayed()
{
    if (auto d = delegate()) d->themeSelectionScreenDisplayed();
}

void PDEditorStepThemeSelection::themeSelectionMenuRemoved()
{
    if (auto d = delegate()) d->themeSelectionScreenRemoved();
}

// Runs for the menu's cancel and also after a choice; m_themeChanged tells the two apart. That
// flag is cleared when the step is shown, so once a theme was chosen, reopening the menu and
// cancelling stays on this step.
void PDEditorStepThemeSelection::setThemeMenuCancelButtonClicked()
{
    LogAPIHelper::editorClickCancelThemeSelectionButton();
    hideSelectionScreen();
    // Nothing chosen: straight on to erasing.
    if (!m_themeChanged) nextButtonClicked();
}

void PDEditorStepThemeSelection::backgroundFinishedAsyncLoading(Background* background)
{
    // Compares addresses, so a background that was dropped or replaced by a later choice is
    // ignored.
    if (!m_pendingBackground || background != m_pendingBackground.get()) return;
    // Must precede the move, which leaves m_pendingBackground null.
    m_pendingBackground->setDelegate({});
    m_loadedBackground = std::move(m_pendingBackground);
    m_backgroundPending = false;
    checkImageAndBackgroundProcessingStatus();
}

void PDEditorStepThemeSelection::imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& result)
{
    m_filteredImage = result.resultImage;
    m_filterPending = false;
    checkImageAndBackgroundProcessingStatus();
}

void PDEditorStepThemeSelection::imageFilteringFailed(const PDImageFilterResult&)
{
    // No new line art: the canvas and the background stay as they were, the
    // buttons come back for another choice.
    m_filterPending = false;
    // The background may still be loading or may have arrived already, so both pointers are
    // cleared. With both flags down, isProcessing() is false and themeSelectedWithID takes choices
    // again.
    if (m_pendingBackground) m_pendingBackground->setDelegate({});
    m_pendingBackground.reset();
    m_backgroundPending = false;
    m_loadedBackground.reset();
    hideProcessingPopup();
    showNextButton();
    showSetThemeButton();
}

// Each finished job calls this, in either order. If the background arrives after one second and
// the line art after three, the first call returns here and the second makes the swap.
void PDEditorStepThemeSelection::checkImageAndBackgroundProcessingStatus()
{
    if (!m_loadedBackground || !m_filteredImage) return;
    hideProcessingPopup();
    showNextButton();
    showSetThemeButton();
    if (auto d = delegate()) {
        d->markAsEdited();
        PDEditorAchievementsHandler::sharedAchievementsHandler().levelEdited();
        d->changeBackgroundTo(m_loadedBackground, m_useInvertedLinesColor, m_filteredImage, m_newLevelColor);
    }
    // Letting go of both results makes a further call return at the top, so one choice changes the
    // canvas once.
    m_loadedBackground.reset();
    m_filteredImage.reset();
}

// The menu and the set-theme button take turns: opening one hides the other, and
// hideSelectionScreen reverses it.
void PDEditorStepThemeSelection::showSelectionScreen()
{
    if (auto themes = getSelectionScreen()) themes->show();
    hideSetThemeButton();
}

void PDEditorStepThemeSelection::hideSelectionScreen()
{
    if (auto themes = getSelectionScreen()) themes->hide();
    showSetThemeButton();
}

// Same end state as hideSelectionScreen, reached without the half-second animation.
void PDEditorStepThemeSelection::hideSelectionScreenInstanlty()
{
    if (auto themes = getSelectionScreen()) themes->hideInstantly();
    if (auto b = getSetThemeButton()) b->showWithDuration(0);
}

void PDEditorStepThemeSelection::showNextButton()
{
    if (auto b = getNextButton()) b->showWithDuration(kControlsSeconds);
}

void PDEditorStepThemeSelection::hideNextButton()
{
    if (auto b = getNextButton()) b->hideWithDuration(kControlsSeconds);
}

void PDEditorStepThemeSelection::showSetThemeButton()
{
    if (auto b = getSetThemeButton()) b->showWithDuration(kControlsSeconds);
}

void PDEditorStepThemeSelection::hideSetThemeButton()
{
    if (auto b = getSetThemeButton()) b->hideWithDuration(kControlsSeconds);
}

void PDEditorStepThemeSelection::showProcessingPopup()
{
    showProcessingPopupWithText(LocalizationHelper::localizeString("editor_label_processing"));
}

void PDEditorStepThemeSelection::showProcessingPopupWithText(const std::string& text)
{
    if (auto popup = getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag)) {
        popup->setLabelTextTo(text);
        popup->showWithDuration(kControlsSeconds);
    }
    // The buttons go even if the popup isn't found. hideProcessingPopup doesn't bring them back,
    // so its callers show them themselves.
    hideSetThemeButton();
    hideNextButton();
}

void PDEditorStepThemeSelection::hideProcessingPopup()
{
    if (auto popup = getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag)) popup->hideWithDuration(kControlsSeconds);
}

void PDEditorStepThemeSelection::dumpState(nlohmann::json& state) const
{
    state["themeChanged"] = m_themeChanged;
    state["backgroundPending"] = m_backgroundPending;
    state["filterPending"] = m_filterPending;
    state["useInvertedLinesColor"] = m_useInvertedLinesColor;
}
