/*
 * Makes a button from one sheet frame with its text written on it, and swaps the usual show and
 * hide for slides. The text is put on both the normal and the selected sprite before the button is
 * built from them, and the slides themselves are inherited.
 */
#include "editor/menus/PDEditorSetThemeButton.h"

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

PDEditorSetThemeButtonRef PDEditorSetThemeButton::buttonWithIconImage(const std::string&, const std::string& label,
                                                                     Callback callback)
{
    auto sprites = spritesFromFrame(kFrame, false);
    for (auto* sprite : {sprites.normal.get(), sprites.selected.get()}) {
        engine::Size size = sprite->getContentSize();
        auto text = play::HUDArt::label(label, kFont);
        // On a sprite 200 wide the text is fitted against 0.7 * 200 = 140.
        BitmapLabelHelper::resizeLabel(*text, kThemeLabelWidthShare * size.width);
        text->setPosition(kThemeLabelAt.x * size.width, kThemeLabelAt.y * size.height);
        sprite->addChild(text);
    }
    return std::make_shared<PDEditorSetThemeButton>(sprites.normal, sprites.selected, std::move(callback));
}

float PDEditorSetThemeButton::showWithDuration(float duration) { return slideIn(duration); }

float PDEditorSetThemeButton::hideWithDuration(float duration) { return slideOut(duration); }

void PDEditorSetThemeButton::completeHidingAnimation()
{
    // Ends at the hidden place, whatever point the slide had reached.
    setVisible(false);
    setPosition(hiddenPosition());
}
