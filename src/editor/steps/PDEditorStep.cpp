/*
 * Makes a step's menus visible before its fade in and invisible once its fade out is over, turns a
 * wish for another step into a notification, and builds the popup pair that some steps share. The
 * post methods are static and only announce the wish, so a step needs no pointer to its successor.
 */
#include "editor/steps/PDEditorStep.h"

#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorProcessingPopup.h"

#include "engine/input/Menu.h"
#include "platform/host/NotificationCenter.h"

float PDEditorStep::showWithDuration(float duration)
{
    changeVisibleStateForAllMenusTo(true);
    return PDUIElement::showWithDuration(duration);
}

void PDEditorStep::completeHidingAnimation()
{
    changeVisibleStateForAllMenusTo(false);
    PDUIElement::completeHidingAnimation();
}

void PDEditorStep::changeVisibleStateForAllMenusTo(bool visible)
{
    // Looks at direct children only; a menu deeper in the tree keeps its own visibility.
    for (const auto& child : getChildren())
        if (dynamic_cast<engine::Menu*>(child.get())) child->setVisible(visible);
}

void PDEditorStep::postShowNextStep() { platform::NotificationCenter::shared().postNotification(kShowNextStep); }

void PDEditorStep::postShowPreviousStep()
{
    platform::NotificationCenter::shared().postNotification(kShowPreviousStep);
}

void PDEditorStep::postShowSpecificStep(int tag)
{
    platform::PlistValue::Dictionary info;
    // Sent as a 64-bit integer, so the reader of kStepTagKey has to expect that type.
    info[kStepTagKey] = platform::PlistValue(static_cast<std::int64_t>(tag));
    platform::NotificationCenter::shared().postNotification(kShowSpecificStep, platform::PlistValue(std::move(info)));
}

void PDEditorStep::addProcessingAndDonePopups(int processingTag, int doneTag)
{
    auto done = PDEditorDonePopup::donePopup();
    done->placeInWindowCentre();
    done->hideInstantly();
    addChild(done, 0, doneTag);
    auto processing = PDEditorProcessingPopup::processingPopup();
    processing->placeInWindowCentre();
    processing->hideInstantly();
    addChild(processing, 0, processingTag);
    setIgnoredObjects({processingTag, doneTag});
}
