/*
 * Builds a theme button with a text fitted to its frame. Showing and hiding name
 * PDEditorMenuButton directly, which passes over whatever PDEditorSetThemeButton defines for them,
 * so the button fades in place.
 */
#include "editor/browsers/PDEditorDoneButton.h"

#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

PDEditorDoneButtonRef PDEditorDoneButton::buttonWithTarget(Callback callback, const std::optional<std::string>& label)
{
    auto sprites = spritesFromFrame(kFrame, false);
    auto button = std::make_shared<PDEditorDoneButton>(sprites.normal, sprites.selected, std::move(callback));
    // On the button itself, so the fades reach it.
    auto text = play::HUDArt::label(label ? *label : LocalizationHelper::localizeString(kDefaultLabelKey), kFont);
    engine::Size size = button->getContentSize();
    // The text is fitted to its share of the button's width before it is placed, so a long
    // translation stays inside the picture.
    BitmapLabelHelper::resizeLabel(*text, kThemeLabelWidthShare * size.width);
    text->setPosition(kThemeLabelAt.x * size.width, kThemeLabelAt.y * size.height);
    button->addChild(text);
    return button;
}

float PDEditorDoneButton::showWithDuration(float duration) { return PDEditorMenuButton::showWithDuration(duration); }

float PDEditorDoneButton::hideWithDuration(float duration)
{
    // Without a duration there is no fade to wait for: the button is blocked, the hiding completed
    // and the children hidden within this call.
    if (duration <= 0) {
        block();
        completeHidingAnimation();
        hideAllChildrenForObject(*this, 0);
        return 0;
    }
    return PDEditorMenuButton::hideWithDuration(duration);
}

void PDEditorDoneButton::completeHidingAnimation() { PDEditorMenuButton::completeHidingAnimation(); }
