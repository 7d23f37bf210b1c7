/*
 * Sends the finger's strokes to the editor as erase calls and keeps count of them for the undo
 * button. The touch handler reports a stroke's start, its segments and its end; each segment goes
 * out with the current brush scale, which the slider changes. A stroke's end raises the count and
 * fades the undo button in, and one click on that button clears the count. Touches and the slider
 * are connected in showWithDuration() and cut off in hideWithDuration() or onExit(), so a step
 * that isn't showing erases nothing.
 */
#include "editor/steps/PDEditorStepErasing.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/steps/PDEditorStepNavigationButton.h"
#include "editor/widgets/PDEditorHint.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/TouchDispatcher.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/LocalizationHelper.h"

#include <nlohmann/json.hpp>

void PDEditorStepErasing::init()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    // Weak, because the buttons that keep these callbacks belong to the step's own tree: a strong
    // pointer would close a cycle and the step would never be freed. shared_from_this() also needs
    // a shared owner, which PDEditorStep::step() sets up before it calls init().
    const std::weak_ptr<PDEditorStepErasing> weak = std::static_pointer_cast<PDEditorStepErasing>(shared_from_this());

    auto play = PDEditorStepNavigationButton::nextStepButtonWithTarget(
        [weak](engine::MenuItem*) {
            if (auto self = weak.lock()) self->nextButtonClicked();
        },
        LocalizationHelper::localizeString("editor_navigation_button_play"));
    play->setPosition({kPlayX * win.width, kBottomY * win.height});
    play->setVisiblePosition(play->getPosition());
    play->setTag(kPlayTag);

    auto undo = PDEditorUndoButton::buttonWithLabel(LocalizationHelper::localizeString("editor_undo_button"),
                                                    [weak](engine::MenuItem*) {
                                                        if (auto self = weak.lock()) self->undoButtonClicked();
                                                    });
    undo->setAnchorPoint({1, 1});
    undo->setPosition({win.width, win.height});
    undo->setVisiblePosition(undo->getPosition());
    undo->setTag(kUndoTag);

    auto hint = PDEditorHint::hint();
    hint->setPosition({win.width / 2, win.height / 2});
    hint->hideWithDuration(0);
    addChild(hint, 1, kHintTag);

    auto menu = engine::Menu::create({play, undo});
    menu->setPosition({0, 0});
    addChild(menu, 2, kMenuTag);

    m_touchesHandler->setDelegate(std::static_pointer_cast<PDEditorTouchHandlerDelegate>(
        std::static_pointer_cast<PDEditorStepErasing>(shared_from_this())));
    m_brushScale = kStartBrushScale;

    auto slider = PDEditorSliderController::controllerWithLabel(LocalizationHelper::localizeString("editor_eraser_size"),
                                                                LocalizationHelper::localizeString("options_rotation_speed_min"),
                                                                LocalizationHelper::localizeString("options_rotation_speed_max"));
    slider->setAnchorPoint(kSliderAnchor);
    slider->setPosition({win.width / 2, kBottomY * win.height});
    slider->setVisiblePosition(slider->getPosition());
    // The brush scale itself, as the slider first shows it.
    slider->setSliderValue(m_brushScale);
    addChild(slider, 1, kSliderTag);

    // The undo button appears by the number of strokes and the hint by its own fade in
    // showWithDuration(), so neither follows the step's common show and hide.
    setIgnoredObjects({kUndoTag, kHintTag});
    m_undoSteps = 0;
    undo->hideWithDuration(0);
}

PDEditorUndoButtonRef PDEditorStepErasing::getUndoButton() const
{
    auto menu = getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag<PDEditorUndoButton>(kUndoTag) : nullptr;
}

std::shared_ptr<PDEditorHint> PDEditorStepErasing::getHint() const { return getChildByTag<PDEditorHint>(kHintTag); }

void PDEditorStepErasing::registerTouches(bool on)
{
    auto& dispatcher = engine::Director::shared().getTouchDispatcher();
    // m_registered keeps a second call with the same value from adding or removing the handler
    // twice. The dispatcher gets a raw pointer, so the handler has to be removed before the step
    // that owns it is destroyed.
    if (on && !m_registered) dispatcher.addStandardDelegate(m_touchesHandler.get(), kTouchPriority);
    if (!on && m_registered) dispatcher.removeDelegate(m_touchesHandler.get());
    m_registered = on;
}

float PDEditorStepErasing::showWithDuration(float duration)
{
    const auto self = std::static_pointer_cast<PDEditorStepErasing>(shared_from_this());
    if (auto slider = getSlider()) slider->setDelegate(self);
    // A step shown at once, with duration 0, still fades its hint in over half a second.
    if (auto hint = getHint()) hint->showWithDuration(duration > 0 ? duration : kControlsSeconds);
    m_touchesHandler->reset();
    m_touchesHandler->setDelegate(std::static_pointer_cast<PDEditorTouchHandlerDelegate>(self));
    registerTouches(true);
    return PDEditorStep::showWithDuration(duration);
}

float PDEditorStepErasing::hideWithDuration(float duration)
{
    // Cut off before the fade out starts, so that a finger still down neither erases nor changes
    // the brush while the step disappears.
    if (auto slider = getSlider()) slider->setDelegate({});
    m_touchesHandler->setDelegate({});
    registerTouches(false);
    return PDEditorStep::hideWithDuration(duration);
}

void PDEditorStepErasing::onExit()
{
    if (auto slider = getSlider()) slider->setDelegate({});
    // Covers a step that leaves the scene without having been hidden; after a hide this call
    // removes nothing more.
    registerTouches(false);
    PDEditorStep::onExit();
}

// A slider value of 0.5 gives 0.5 * 0.9 + 0.1 = 0.55. Only segments erased from now on use it.
void PDEditorStepErasing::sliderControllerWithTag(int, float value) { m_brushScale = brushScaleForSliderValue(value); }

void PDEditorStepErasing::touchStarted()
{
    if (auto d = delegate()) d->erasingOperationStarted();
}

void PDEditorStepErasing::touchAppearedAtPoint(engine::Vec2 point, engine::Vec2 previous)
{
    if (auto d = delegate()) d->eraseLevelImageFromPoint(previous, point, m_brushScale);
}

void PDEditorStepErasing::touchEnded()
{
    if (auto d = delegate()) {
        d->erasingOperationEnded();
        d->markAsEdited();
        PDEditorAchievementsHandler::sharedAchievementsHandler().levelEdited();
    }
    // Every end counts, a tap that erased nothing too.
    undoStepAdded();
}

void PDEditorStepErasing::undoStepAdded()
{
    ++m_undoSteps;
    showUndoButton();
}

void PDEditorStepErasing::undoButtonClicked()
{
    undoButtonUsed();
    if (auto d = delegate()) d->undoLastErasingOperation();
}

void PDEditorStepErasing::undoButtonUsed()
{
    // The count drops to 0 at once, from 3 strokes as from 1, because one undo takes back all of
    // them.
    if (m_undoSteps == 0) return;
    m_undoSteps = 0;
    hideUndoButton();
}

void PDEditorStepErasing::showUndoButton()
{
    if (auto undo = getUndoButton()) undo->showWithDuration(kControlsSeconds);
}

void PDEditorStepErasing::hideUndoButton()
{
    if (auto undo = getUndoButton()) undo->hideWithDuration(kControlsSeconds);
}

void PDEditorStepErasing::nextButtonClicked()
{
    LogAPIHelper::editorClickErasingPlayButton();
    postShowNextStep();
}

void PDEditorStepErasing::dumpState(nlohmann::json& state) const
{
    state["brushScale"] = m_brushScale;
    state["undoSteps"] = m_undoSteps;
    state["touchActive"] = m_touchesHandler->isTouchActive();
    state["touchesRegistered"] = m_registered;
}
