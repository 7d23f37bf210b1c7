/*
 * Builds a one-picture button with a label and replaces the base's fade with a slide between the
 * visible and hidden positions. Both places come from setVisiblePosition, so that must be called
 * before the first show or hide. Presses are blocked from the start of the slide out until the
 * next show.
 */
#include "editor/widgets/PDEditorSetThemeButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

PDEditorSetThemeButtonRef PDEditorSetThemeButton::buttonWithTarget(Callback callback)
{
    return buttonWithIconImage({}, LocalizationHelper::localizeString(kLabelKey), std::move(callback));
}

PDEditorSetThemeButtonRef PDEditorSetThemeButton::buttonWithIconImage(const std::string& /*icon*/,
                                                                      const std::string& label, Callback callback)
{
    auto sprites = spritesFromFrame(kFrame, false);
    auto button = std::make_shared<PDEditorSetThemeButton>(sprites.normal, sprites.selected, std::move(callback));
    const engine::Size size = button->getContentSize();
    auto text = play::HUDArt::label(label, kFont);
    // This is the class's own share of 0.7, which hides the base's constant of the same name, 0.8.
    BitmapLabelHelper::resizeLabel(*text, kLabelWidthShare * size.width);
    text->setPosition(0.5f * size.width, kLabelY * size.height);
    // The label keeps its opacity, unlike in the base's buttonWithLabel, because the show below
    // does not fade children in.
    button->addChild(text);
    return button;
}

float PDEditorSetThemeButton::showWithDuration(float duration)
{
    unblock();
    setVisible(true);
    // No fade here: a disabled button slides in at 128 from its first frame.
    setOpacity(targetOpacity());
    // Also cancels a slide out whose last step would hide the button again.
    stopAllActions();
    if (duration > 0) runAction(engine::EaseBackOut::create(engine::MoveTo::create(duration, visiblePosition())));
    else setPosition(visiblePosition());
    return duration;
}

float PDEditorSetThemeButton::hideWithDuration(float duration)
{
    block();
    stopAllActions();
    if (duration > 0) {
        std::weak_ptr<Node> weak = weak_from_this();
        runAction(engine::Sequence::create(
            {engine::EaseOut::create(engine::MoveTo::create(duration, hiddenPosition()), kHideEaseRate),
             engine::CallFunc::create([weak] {
                 if (auto b = std::dynamic_pointer_cast<PDEditorSetThemeButton>(weak.lock())) b->completeHidingAnimation();
             })}));
    } else {
        completeHidingAnimation();
    }
    return duration;
}

void PDEditorSetThemeButton::completeHidingAnimation()
{
    setVisible(false);
    // After a slide the button is already there, but with a zero duration nothing has moved it.
    // Setting the position in both cases makes the next show start from below.
    setPosition(hiddenPosition());
}
