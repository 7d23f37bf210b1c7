/*
 * Keeps a two-state switch in line with the stored music setting, where index 1 means muted.
 * button() sets the state and then subscribes to the resume notification, which calls updateState
 * again.
 */
#include "menus/options/OptionsMusicMuteButton.h"

#include "frame/startup/Options.h"
#include "frame/text/LocalizationHelper.h"
#include "menus/options/OptionsBodyButton.h"
#include "platform/host/NotificationCenter.h"
#include "platform/media/AudioEngine.h"

OptionsMusicMuteButtonRef OptionsMusicMuteButton::button(Callback callback)
{
    auto b = std::make_shared<OptionsMusicMuteButton>(
        OptionsBodyButton::switchStates(LocalizationHelper::localizeString(kOnKey),
                                        LocalizationHelper::localizeString(kOffKey)),
        std::move(callback));
    b->updateState();
    b->observeResume();
    return b;
}

OptionsMusicMuteButton::~OptionsMusicMuteButton() { platform::NotificationCenter::shared().removeObserver(this); }

void OptionsMusicMuteButton::observeResume()
{
    // The callback holds a bare this, so the subscription must end before the object does; onExit
    // and the destructor both see to that, the latter also for a switch that never reached the
    // stage.
    platform::NotificationCenter::shared().addObserver(this, kResumeNotification,
                                                       [this](const platform::Notification&) { updateState(); });
}

void OptionsMusicMuteButton::updateState() { setSelectedIndex(Options::isMusicMuted() ? 1 : 0); }

void OptionsMusicMuteButton::activate()
{
    // The other application owns the music: no flip, no event, no change.
    if (platform::AudioEngine::shared().isOtherAudioPlaying()) return;
    // The base class does the flip and runs the callback, so returning earlier skips both.
    engine::MenuItemToggle::activate();
}

void OptionsMusicMuteButton::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this);
    engine::MenuItemToggle::onExit();
}
