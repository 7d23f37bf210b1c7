/*
 * Shows the mute flag as a two-state switch, the flag choosing the index, so the "on" text has to
 * be passed first.
 */
#include "menus/options/OptionsSoundMuteButton.h"

#include "frame/startup/Options.h"
#include "frame/text/LocalizationHelper.h"
#include "menus/options/OptionsBodyButton.h"

OptionsSoundMuteButtonRef OptionsSoundMuteButton::button(Callback callback)
{
    auto b = std::make_shared<OptionsSoundMuteButton>(
        OptionsBodyButton::switchStates(LocalizationHelper::localizeString(kOnKey),
                                        LocalizationHelper::localizeString(kOffKey)),
        std::move(callback));
    // Matches the switch to the flag before the caller gets it.
    b->updateState();
    return b;
}

void OptionsSoundMuteButton::updateState() { setSelectedIndex(Options::isSoundMuted() ? 1 : 0); }
