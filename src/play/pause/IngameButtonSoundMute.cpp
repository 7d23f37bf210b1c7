/*
 * Keeps a two-state toggle in step with the sound setting in Options: updateState reads the
 * setting into the toggle, and a press writes the toggle's new state back.
 */
#include "play/pause/IngameButtonSoundMute.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/startup/Options.h"
#include "play/pause/IngameToggleArt.h"

namespace play {

IngameButtonSoundMuteRef IngameButtonSoundMute::button()
{
    auto b = std::make_shared<IngameButtonSoundMute>(
        ingameToggleStates("ingame_menu_button_soundmute_on.png", "ingame_menu_button_soundmute_off.png"),
        engine::MenuItem::Callback{});
    b->updateState();
    return b;
}

void IngameButtonSoundMute::updateState() { setSelectedIndex(Options::isSoundMuted() ? 1 : 0); }

void IngameButtonSoundMute::activate()
{
    LogAPIHelper::logEvent(analytics::kIngameMenuClickButton, {{"button", "Sound button"}});
    engine::MenuItemToggle::activate();
    if (!isEnabled()) return;
    // Read after the base class has handled the press, so the index is the state just chosen.
    if (getSelectedIndex() == 1) Options::muteSound();
    else Options::unmuteSound();
}

} // namespace play
