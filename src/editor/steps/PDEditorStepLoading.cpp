/*
 * Puts up a popup with the loading text and times how long the step has been shown. The clock
 * starts from zero in showWithDuration, update adds each frame's dt, and hideWithDuration stops
 * and clears it, so displayed() is false again once the step is hidden.
 */
#include "editor/steps/PDEditorStepLoading.h"

#include "frame/text/LocalizationHelper.h"

void PDEditorStepLoading::init()
{
    addProcessingAndDonePopups(kProcessingPopupTag, kDonePopupTag);
}

void PDEditorStepLoading::onEnter()
{
    PDEditorStep::onEnter();
    scheduleUpdate();
}

float PDEditorStepLoading::showWithDuration(float duration)
{
    if (auto p = processingPopup()) {
        p->setLabelTextTo(LocalizationHelper::localizeString("editor_label_loading"));
        p->show();
    }
    float d = PDEditorStep::showWithDuration(duration);
    m_displayTime = 0;
    m_countDisplayTime = true;
    return d;
}

float PDEditorStepLoading::hideWithDuration(float duration)
{
    if (auto p = processingPopup()) p->hide();
    m_countDisplayTime = false;
    m_displayTime = 0;
    return PDEditorStep::hideWithDuration(duration);
}

void PDEditorStepLoading::update(float dt)
{
    if (m_countDisplayTime) m_displayTime += dt;
}

// Swaps the popups without touching the clock, so displayed() keeps its answer.
void PDEditorStepLoading::showDonePopup()
{
    if (auto p = processingPopup()) p->hide();
    if (auto done = getChildByTag<PDEditorDonePopup>(kDonePopupTag)) {
        done->setLabelTextTo(LocalizationHelper::localizeString("editor_label_done"));
        done->show();
    }
}
