#include "play/IngameButtonMusicMute.h"

#include "frame/AnalyticsEvents.h"
#include "frame/LogAPIHelper.h"
#include "frame/Options.h"
#include "platform/AudioEngine.h"
#include "platform/NotificationCenter.h"
#include "play/IngameToggleArt.h"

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
    if (platform::AudioEngine::shared().isOtherAudioPlaying()) return;
    LogAPIHelper::logEvent(analytics::kIngameMenuClickButton, {{"button", "Music button"}});
    engine::MenuItemToggle::activate();
    if (!isEnabled()) return;
    if (getSelectedIndex() == 1) Options::muteMusic();
    else Options::unmuteMusic();
}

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
