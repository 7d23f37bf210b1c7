/*
 * Keeps a two-state toggle in step with the music setting in Options. A press flips the toggle and
 * writes the result to Options; updateState goes the other way, at creation and on each
 * "resumeGame" received between onEnter and onExit.
 */
#include "play/pause/IngameButtonMusicMute.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/startup/Options.h"
#include "platform/media/AudioEngine.h"
#include "platform/host/NotificationCenter.h"
#include "play/pause/IngameToggleArt.h"

namespace play {

IngameButtonMusicMuteRef IngameButtonMusicMute::button()
{
    auto b = std::make_shared<IngameButtonMusicMute>(
        ingameToggleStates("ingame_menu_button_musicmute_on.png", "ingame_menu_button_musicmute_off.png"),
        engine::MenuItem::Callback{});
    b->updateState();
    return b;
}

void IngameButtonMusicMute::updateState() { setSelectedIndex(Options::isMusicMuted() ? 1 : 0); }

void IngameButtonMusicMute::activate()
{
    // Leaves before logging and flipping, so a refused press changes neither the picture nor the
    // setting.
    if (platform::AudioEngine::shared().isOtherAudioPlaying()) return;
    LogAPIHelper::logEvent(analytics::kIngameMenuClickButton, {{"button", "Music button"}});
    engine::MenuItemToggle::activate();
    if (!isEnabled()) return;
    if (getSelectedIndex() == 1) Options::muteMusic();
    else Options::unmuteMusic();
}

// The observer's lambda holds a raw this, so it must not outlive the button, even if onExit never
// ran.
IngameButtonMusicMute::~IngameButtonMusicMute() { platform::NotificationCenter::shared().removeObserver(this); }

void IngameButtonMusicMute::onEnter()
{
    engine::MenuItemToggle::onEnter();
    platform::NotificationCenter::shared().addObserver(this, "resumeGame", [this](const platform::Notification&) {
        updateState();
    });
}

void IngameButtonMusicMute::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this);
    engine::MenuItemToggle::onExit();
}

} // namespace play
