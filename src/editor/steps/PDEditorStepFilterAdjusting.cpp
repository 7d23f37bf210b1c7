/*
 * Filters the photo again when the slider is released and hands the new line art to the editor. A
 * release hides the slider and the next button, shows the processing popup and sets m_filtering;
 * the filter then answers through one of two handlers, and both clear the flag and bring the
 * controls back. The slider reports to the step only between showWithDuration() and the next hide
 * or exit. Its position stands for a rate, and two linear formulas that undo each other convert
 * between them.
 */
#include "editor/steps/PDEditorStepFilterAdjusting.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/steps/PDEditorStepNavigationButton.h"
#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/LocalizationHelper.h"

#include <nlohmann/json.hpp>

void PDEditorStepFilterAdjusting::init()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    auto processing = PDEditorProcessingPopup::processingPopup();
    processing->placeInWindowCentre();
    processing->hideWithDuration(0);
    addChild(processing, 2, kProcessingPopupTag);
    auto done = PDEditorDonePopup::donePopup();
    done->placeInWindowCentre();
    done->hideWithDuration(0);
    addChild(done, 2, kDonePopupTag);
    // The popups follow the progress of a filtering, so the step's own show and hide leave them
    // out.
    setIgnoredObjects({kProcessingPopupTag, kDonePopupTag});

    auto slider = PDEditorSliderController::controllerWithLabel(LocalizationHelper::localizeString("editor_filter_size"),
                                                                LocalizationHelper::localizeString("options_rotation_speed_min"),
                                                                LocalizationHelper::localizeString("options_rotation_speed_max"));
    slider->setAnchorPoint(kSliderAnchor);
    slider->setPosition({win.width / 2, kSliderY * win.height});
    slider->setVisiblePosition(slider->getPosition());
    // The middle, 0.5, stands for rate 2.0. It holds until showWithDuration() reads the editor's
    // rate.
    slider->setSliderValue(0.5f);
    slider->hideWithDuration(0);
    addChild(slider, 1, kSliderTag);

    const std::weak_ptr<PDEditorStepFilterAdjusting> weak =
        std::static_pointer_cast<PDEditorStepFilterAdjusting>(shared_from_this());
    auto next = PDEditorStepNavigationButton::nextStepButtonWithTarget([weak](engine::MenuItem*) {
        if (auto self = weak.lock()) self->nextButtonClicked();
    });
    next->setPosition({kNextX * win.width, kSliderY * win.height});
    next->setVisiblePosition(next->getPosition());
    next->hideWithDuration(0);
    next->setTag(kNextTag);
    auto menu = engine::Menu::create({next});
    menu->setPosition({0, 0});
    addChild(menu, 1, kMenuTag);
}

float PDEditorStepFilterAdjusting::showWithDuration(float duration)
{
    if (auto slider = getSlider()) {
        slider->setDelegate(std::static_pointer_cast<PDEditorStepFilterAdjusting>(shared_from_this()));
        // Shows the rate in use, which the image selection may have set: 2.9 gives (2.9 - 0.2) /
        // 3.6 = 0.75.
        if (auto d = delegate()) slider->setSliderValue(getControllerValueFromFilterValue(d->getFilterRate()));
    }
    return PDEditorStep::showWithDuration(duration);
}

float PDEditorStepFilterAdjusting::hideWithDuration(float duration)
{
    // Detached before the fade out, so a knob let go during it starts no filtering.
    if (auto slider = getSlider()) slider->setDelegate({});
    return PDEditorStep::hideWithDuration(duration);
}

void PDEditorStepFilterAdjusting::onExit()
{
    if (auto slider = getSlider()) slider->setDelegate({});
    PDEditorStep::onExit();
}

void PDEditorStepFilterAdjusting::sliderControllerWithTag(int, float value)
{
    auto d = delegate();
    // One filtering at a time, and none without the editor, which supplies the photo. The check
    // comes before the controls are hidden, because the filter's answer is what brings them back.
    if (!d || m_filtering) return;
    hideFilterRateController();
    hideNextButton();
    showPopup(kProcessingPopupTag);
    // A slider value of 0.75 gives (2 * 0.75 - 1) * 1.8 + 2.0 = 2.9, the reverse of the formula
    // used on showing.
    const float rate = getFilterValueFromControllerValue(value);
    d->setNewFilterRate(rate);
    LogAPIHelper::editorChangeFilterValueTo(rate);
    // Set before the filter is called: if it answered within the call, a later assignment would
    // overwrite the handler's false and block every further release.
    m_filtering = true;
    // Always from the photo, never from the line art there is.
    PDImageFilters::sharedImageFilters().applyFilterPlandrelToImage(
        d->getOriginalLevelImage(), rate, d->getUseInvertedLinesColor(),
        std::dynamic_pointer_cast<PDImageFiltersTarget>(shared_from_this()), false);
}

void PDEditorStepFilterAdjusting::imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& result)
{
    // Cleared before the slider returns, so that the next release isn't turned away.
    m_filtering = false;
    if (auto d = delegate()) {
        d->markAsEdited();
        PDEditorAchievementsHandler::sharedAchievementsHandler().levelEdited();
        // true puts the result on the canvas right away, since this step stays open for another
        // try.
        d->image(result.originalImage, result.resultImage, true);
    }
    hidePopup(kProcessingPopupTag);
    showPopup(kDonePopupTag);
    showFilterRateController();
    showNextButton();
}

void PDEditorStepFilterAdjusting::imageFilteringFailed(const PDImageFilterResult&)
{
    // Nothing changed on the canvas; the controls come back for another try.
    m_filtering = false;
    hidePopup(kProcessingPopupTag);
    showFilterRateController();
    showNextButton();
}

void PDEditorStepFilterAdjusting::nextButtonClicked()
{
    LogAPIHelper::editorClickNextAfterFilterChange();
    postShowNextStep();
}

void PDEditorStepFilterAdjusting::showPopup(int tag)
{
    auto popup = getChildByTag<PDEditorProcessingPopup>(tag);
    if (!popup) return;
    // Any tag but kDonePopupTag gets the processing text.
    popup->setLabelTextTo(LocalizationHelper::localizeString(tag == kDonePopupTag ? "editor_label_done"
                                                                                  : "editor_label_processing"));
    popup->showWithDuration(kControlsSeconds);
}

void PDEditorStepFilterAdjusting::hidePopup(int tag)
{
    if (auto popup = getChildByTag<PDEditorProcessingPopup>(tag)) popup->hideWithDuration(kControlsSeconds);
}

void PDEditorStepFilterAdjusting::showFilterRateController()
{
    if (auto slider = getSlider()) slider->showWithDuration(kControlsSeconds);
}

void PDEditorStepFilterAdjusting::hideFilterRateController()
{
    if (auto slider = getSlider()) slider->hideWithDuration(kControlsSeconds);
}

void PDEditorStepFilterAdjusting::showNextButton()
{
    // The button is a child of the menu, so it takes two lookups, and either may find nothing.
    if (auto menu = getChildByTag(kMenuTag))
        if (auto next = menu->getChildByTag<PDEditorStepNavigationButton>(kNextTag)) next->showWithDuration(kControlsSeconds);
}

void PDEditorStepFilterAdjusting::hideNextButton()
{
    if (auto menu = getChildByTag(kMenuTag))
        if (auto next = menu->getChildByTag<PDEditorStepNavigationButton>(kNextTag)) next->hideWithDuration(kControlsSeconds);
}

void PDEditorStepFilterAdjusting::dumpState(nlohmann::json& state) const
{
    state["filtering"] = m_filtering;
    if (auto slider = getSlider()) state["sliderValue"] = slider->sliderValue();
}
