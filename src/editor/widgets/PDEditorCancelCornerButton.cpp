/*
 * Builds a menu button with a fitted text label on it and slides it between a resting place and a
 * hidden one to the left. setVisiblePosition derives the hidden place from the resting one and the
 * button's width, so it belongs before the first show, which starts from the hidden place.
 */
#include "editor/widgets/PDEditorCancelCornerButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "platform/ui/ModalLayer.h"
#include "play/hud/HUDArt.h"

namespace {
// Tablet and phone side by side.
constexpr float kTabletLabelWidth = 80, kPhoneLabelWidth = 40;
constexpr engine::Vec2 kTabletLabelAt{0.4f, 0.62f}, kPhoneLabelAt{0.4f, 0.61f};
} // namespace

PDEditorCancelCornerButtonRef PDEditorCancelCornerButton::buttonWithLabel(const std::string& text, Callback callback)
{
    auto sprites = spritesFromFrame(kFrame, true);
    auto button = std::make_shared<PDEditorCancelCornerButton>(sprites.normal, sprites.selected, std::move(callback));
    bool tablet = play::HUDArt::tablet();
    auto label = play::HUDArt::label(text, tablet ? play::HUDArt::kWhite24 : play::HUDArt::font30(), {0.5f, 0.5f});
    BitmapLabelHelper::resizeLabel(*label, tablet ? kTabletLabelWidth : kPhoneLabelWidth);
    // A long word may not shrink below what stays readable; the plate left of
    // the cross has room for it.
    label->setScale(platform::ModalLayer::readableScale(label->getScale(), label->fntFile()));
    engine::Size size = button->getContentSize();
    engine::Vec2 at = tablet ? kTabletLabelAt : kPhoneLabelAt;
    // The place is a share of the button's size: on a tablet, a 100 by 50 button has its label at
    // (40, 31).
    label->setPosition(at.x * size.width, at.y * size.height);
    button->addChild(label);
    return button;
}

void PDEditorCancelCornerButton::setVisiblePosition(engine::Vec2 position)
{
    storeVisiblePosition(position);
    // A button 120 wide that rests at x = 60 hides at 60 - 121 = -61.
    setHiddenPosition({position.x - (getContentSize().width + 1), position.y});
}

float PDEditorCancelCornerButton::showWithDuration(float duration)
{
    unblock();
    setPosition(hiddenPosition());
    setVisible(true);
    setOpacity(targetOpacity());
    // A slide still running would go on moving the button against the new one.
    stopAllActions();
    // The pause comes before the move, so with duration 0.3 the button comes to rest 0.8 seconds
    // after the call.
    runAction(engine::Sequence::create({engine::DelayTime::create(kShowDelay),
                                        engine::EaseExponentialOut::create(engine::MoveTo::create(duration, visiblePosition()))}));
    return duration;
}

float PDEditorCancelCornerButton::hideWithDuration(float duration) { return slideOut(duration); }

void PDEditorCancelCornerButton::completeHidingAnimation()
{
    setVisible(false);
    setPosition(hiddenPosition());
}
