/*
 * Builds the button with a label sized for the device and slides it between a visible position and
 * a hidden one derived from it. Showing and hiding both stop the running slide first, so a quick
 * reversal continues from where the button is.
 */
#include "editor/steps/PDEditorUndoButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "play/hud/HUDArt.h"

namespace {
// Tablet and phone side by side.
constexpr float kTabletLabelWidth = 80, kPhoneLabelWidth = 40;
// Fractions of the button's size, not points.
constexpr engine::Vec2 kTabletLabelAt{0.583f, 0.62f}, kPhoneLabelAt{0.605f, 0.61f};
} // namespace

PDEditorUndoButtonRef PDEditorUndoButton::buttonWithLabel(const std::string& text, Callback callback)
{
    auto sprites = spritesFromFrame(kFrame, true);
    auto button = std::make_shared<PDEditorUndoButton>(sprites.normal, sprites.selected, std::move(callback));
    const bool tablet = play::HUDArt::tablet();
    auto label = play::HUDArt::label(text, tablet ? play::HUDArt::kWhite24 : play::HUDArt::font30(), {0.5f, 0.5f});
    BitmapLabelHelper::resizeLabel(*label, tablet ? kTabletLabelWidth : kPhoneLabelWidth);
    const engine::Size size = button->getContentSize();
    const engine::Vec2 at = tablet ? kTabletLabelAt : kPhoneLabelAt;
    // On a phone button of 100 by 50 the label lands at (60.5, 30.5).
    label->setPosition(at.x * size.width, at.y * size.height);
    button->addChild(label);
    return button;
}

void PDEditorUndoButton::setVisiblePosition(engine::Vec2 position)
{
    storeVisiblePosition(position);
    // One full width plus a point to the right: a button 100 wide at x 900 hides at x 1001.
    setHiddenPosition({position.x + getContentSize().width + 1, position.y});
}

float PDEditorUndoButton::showWithDuration(float duration)
{
    // Undoes the block() of hideWithDuration.
    unblock();
    setVisible(true);
    setOpacity(targetOpacity());
    stopAllActions();
    runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(duration, visiblePosition())));
    return duration;
}

float PDEditorUndoButton::hideWithDuration(float duration)
{
    // Blocked before the slide begins, so the button is not used again on its way out.
    block();
    stopAllActions();
    if (duration > 0) {
        std::weak_ptr<Node> weak = weak_from_this();
        runAction(engine::Sequence::create(
            {engine::EaseOut::create(engine::MoveTo::create(duration, hiddenPosition()), kHideEaseRate),
             engine::CallFunc::create([weak] {
                 if (auto b = std::dynamic_pointer_cast<PDEditorUndoButton>(weak.lock())) b->completeHidingAnimation();
             })}));
    } else {
        // Without a duration the hidden state is reached within this call, with no action to wait
        // for.
        completeHidingAnimation();
    }
    return duration;
}

void PDEditorUndoButton::completeHidingAnimation()
{
    setVisible(false);
    // Puts the button at the slide's starting point, also when no slide ran.
    setPosition(hiddenPosition());
}
