/*
 * Assembles the slider panel and moves it in and out of view. The factory gives the panel its
 * picture, builds the children at shares of the panel's size and then sets the texts; later calls
 * find the children by tag. Showing makes the panel the knob's delegate and hiding takes that
 * away, which also decides whether the knob accepts touches. A released knob reports to the panel,
 * which passes the value with its own tag to the delegate of the step.
 */
#include "editor/steps/PDEditorSliderController.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"
#include "platform/host/Log.h"

PDEditorSliderControllerRef PDEditorSliderController::controllerWithLabel(const std::string& label,
                                                                          const std::string& minLabel,
                                                                          const std::string& maxLabel)
{
    auto slider = std::make_shared<PDEditorSliderController>();
    const std::string device = PDHelper::convertImageFilenameForCurrentDevice(kFrame, true);
    // The picture made for this device is tried first, then the plain name; the log line appears
    // only when both are absent.
    if (!slider->initWithSpriteFrameName(device) && !slider->initWithSpriteFrameName(kFrame))
        PDLog("no sprite frame %s", device.c_str());
    slider->setPictureName(kFrame);
    // The order matters: build() measures the panel, so the frame must be set before it, and the
    // label setters do nothing until build() has added the tagged children.
    slider->build();
    slider->setLabel(label);
    slider->setMinLabel(minLabel, maxLabel);
    return slider;
}

void PDEditorSliderController::build()
{
    const engine::Size size = getContentSize();
    auto title = play::HUDArt::label(LocalizationHelper::localizeString(kDefaultTitleKey), kTitleFont, {0, 0});
    title->setScale(kTitleScale);
    title->setPosition({kTitlePosition.x * size.width, kTitlePosition.y * size.height});
    addChild(title, 0, kTitleTag);

    auto area = play::HUDArt::frame(kScrollAreaFrame);
    area->setPosition({kAreaPosition.x * size.width, kAreaPosition.y * size.height});
    addChild(area);
    // Taken after the area has been positioned, so the box is in the panel's coordinates, the same
    // ones the end labels are placed in.
    const engine::Rect box = area->boundingBox();
    auto low = play::HUDArt::label(LocalizationHelper::localizeString("min"), kEndFont, {0, 0});
    low->setPosition({box.minX() + kEndInset * box.size.width, box.minY() + kEndHeight * box.size.height});
    addChild(low, 0, kMinLabelTag);
    auto high = play::HUDArt::label(LocalizationHelper::localizeString("max"), kEndFont, {1, 0});
    high->setPosition({box.minX() + (1 - kEndInset) * box.size.width, box.minY() + kEndHeight * box.size.height});
    addChild(high, 0, kMaxLabelTag);

    auto knob = PDEditorSliderControllerButton::button();
    // On a panel 500 wide the knob starts at x = 60 and its drag zone is 0.762 * 500 = 381, so it
    // travels from 60 to 441.
    const engine::Vec2 start{kKnobPosition.x * size.width, kKnobPosition.y * size.height};
    knob->setPosition(start);
    knob->setStartPosition(start);
    knob->setDragZone(kDragZoneShare * size.width);
    // Comes after the start position and drag zone, because setValue() computes the knob's place
    // from both.
    knob->setValue(0.5f);
    addChild(knob, 1, kKnobTag);
}

void PDEditorSliderController::setLabel(const std::string& text)
{
    if (auto title = getChildByTag<engine::LabelBMFont>(kTitleTag)) title->setString(text);
}

void PDEditorSliderController::setMinLabel(const std::string& min, const std::string& maxLabel)
{
    if (auto low = getChildByTag<engine::LabelBMFont>(kMinLabelTag)) low->setString(min);
    if (auto high = getChildByTag<engine::LabelBMFont>(kMaxLabelTag)) high->setString(maxLabel);
}

void PDEditorSliderController::setSliderValue(float value)
{
    if (auto k = knob()) k->setValue(value);
}

float PDEditorSliderController::sliderValue() const
{
    auto k = knob();
    return k ? k->getValue() : 0;
}

void PDEditorSliderController::sliderControllerChangedItsValueTo(float value)
{
    if (auto d = m_delegate.lock()) d->sliderControllerWithTag(getTag(), value);
}

float PDEditorSliderController::showWithDuration(float duration)
{
    // The knob ignores touches without a delegate, so this is what makes the slider usable.
    // shared_from_this() requires the panel to be owned by a shared_ptr, as the factory arranges.
    if (auto k = knob()) k->setDelegate(std::static_pointer_cast<PDEditorSliderController>(shared_from_this()));
    setPosition(hiddenPosition());
    setVisible(true);
    setOpacity(targetOpacity());
    // Stops a hide that is still running; otherwise its final step would make the panel invisible
    // again after it had been shown.
    stopAllActions();
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(duration, visiblePosition())));
    return duration;
}

float PDEditorSliderController::hideWithDuration(float duration)
{
    // Cleared at the start of the hide, so the knob cannot be grabbed while the panel drops, and a
    // drag under way ends without a report.
    if (auto k = knob()) k->setDelegate({});
    stopAllActions();
    if (duration > 0) {
        // Weak, so that the action the panel runs does not in turn keep the panel alive.
        std::weak_ptr<engine::Node> weak = weak_from_this();
        runAction(engine::Sequence::create(
            {engine::EaseOut::create(engine::MoveTo::create(duration, hiddenPosition()), kHideEaseRate),
             engine::CallFunc::create([weak] {
                 if (auto self = std::dynamic_pointer_cast<PDEditorSliderController>(weak.lock()))
                     self->completeHidingAnimation();
             })}));
    } else {
        // With no duration the end state is set at once, before the call returns.
        completeHidingAnimation();
    }
    return duration;
}

void PDEditorSliderController::completeHidingAnimation()
{
    setVisible(false);
    setPosition(hiddenPosition());
}

void PDEditorSliderController::onExit()
{
    // The link to the step is dropped on leaving the scene, so setDelegate() must be called again
    // if the panel is reused.
    m_delegate.reset();
    PDUIElement::onExit();
}
