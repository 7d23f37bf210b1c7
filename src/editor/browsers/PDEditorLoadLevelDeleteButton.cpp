/*
 * Fades a cross in and out and keeps its touch handling in step with what is seen. Showing enables
 * it before the fade begins, while hiding disables it at once and makes it invisible only when the
 * fade has ended. Both stop earlier actions first, so the latest call wins.
 */
#include "editor/browsers/PDEditorLoadLevelDeleteButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "frame/ui/PDHelper.h"

PDEditorLoadLevelDeleteButtonRef PDEditorLoadLevelDeleteButton::buttonWithTarget(Callback click)
{
    auto button = std::make_shared<PDEditorLoadLevelDeleteButton>();
    button->initiWithTarget(std::move(click), {}, {}, {});
    return button;
}

bool PDEditorLoadLevelDeleteButton::initAsButton()
{
    // The device's own frame is tried first and the plain name second; false comes back only when
    // both fail.
    if (initWithSpriteFrameName(PDHelper::convertImageFilenameForCurrentDevice(kFrame, true))) return true;
    return initWithSpriteFrameName(kFrame);
}

void PDEditorLoadLevelDeleteButton::listenToTouches()
{
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void PDEditorLoadLevelDeleteButton::onEnter()
{
    // Entering the stage listens, but a hidden cross takes nothing.
    bool enabled = isEnabled();
    // The flag is read before the base call, which can change it, and is put back afterwards.
    PDInvisibleButton::onEnter();
    if (!enabled) disable();
}

void PDEditorLoadLevelDeleteButton::showWithEasing()
{
    enable();
    stopAllActions();
    setOpacity(0);
    setVisible(true);
    runAction(engine::EaseExponentialOut::create(engine::FadeTo::create(kFadeSeconds, 255)));
}

void PDEditorLoadLevelDeleteButton::hideWithEasing()
{
    disable();
    stopAllActions();
    // The node holds its running action, so a strong pointer in the callback would make a cycle.
    std::weak_ptr<Node> weak = weak_from_this();
    runAction(engine::Sequence::create(
        {engine::EaseExponentialOut::create(engine::FadeTo::create(kFadeSeconds, 0)), engine::CallFunc::create([weak] {
             if (auto b = std::dynamic_pointer_cast<PDEditorLoadLevelDeleteButton>(weak.lock())) b->hideInstantly();
         })}));
}

void PDEditorLoadLevelDeleteButton::hideInstantly()
{
    disable();
    stopAllActions();
    setOpacity(0);
    setVisible(false);
}
