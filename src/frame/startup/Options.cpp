/*
 * Switches effects and music on and off, changing the audio engine and the stored settings
 * together. The settings are reached through an access object that another layer installs; without
 * one, changes reach the engine only. The mute queries answer from the engine, not from the
 * settings.
 */
#include "frame/startup/Options.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/router/LoadingScene.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "platform/media/AudioEngine.h"

namespace {

std::shared_ptr<Options::SettingsAccess>& access()
{
    static std::shared_ptr<Options::SettingsAccess> a;
    return a;
}

} // namespace

engine::SceneRef Options::scene()
{
    LoadingScene::Parameters options;
    options.targetScene = TargetScene::kOptions;
    return LoadingScene::buildTargetScene(options);
}

void Options::setSettingsAccess(std::shared_ptr<SettingsAccess> a) { access() = std::move(a); }

Options::SettingsAccess* Options::settingsAccess() { return access().get(); }

void Options::restoreSoundAndMusicSettings()
{
    auto& audio = platform::AudioEngine::shared();
    SettingsAccess* settings = settingsAccess();
    // With no settings installed the engine keeps its current state.
    if (!settings) return;
    // The stored sound value runs opposite to its name: 1 leaves the effects on and 0 mutes them.
    // The music value is a plain flag where true means muted.
    audio.setEffectsMuted(!(settings->soundMute() > 0));
    audio.setBackgroundMusicMuted(settings->musicMute());
}

bool Options::isSoundMuted() { return platform::AudioEngine::shared().areEffectsMuted(); }

bool Options::isMusicMuted() { return platform::AudioEngine::shared().isBackgroundMusicMuted(); }

void Options::muteSound()
{
    LogAPIHelper::logEvent(analytics::kUsageDisableSound);
    platform::AudioEngine::shared().setEffectsMuted(true);
    if (auto* settings = settingsAccess()) settings->setSoundMute(kSoundOff);
}

void Options::unmuteSound()
{
    LogAPIHelper::logEvent(analytics::kUsageEnableSound);
    platform::AudioEngine::shared().setEffectsMuted(false);
    if (auto* settings = settingsAccess()) settings->setSoundMute(kSoundOn);
}

// Also called at start-up and on activation when other audio is playing, so that case logs the
// event and stores the mute too.
void Options::muteMusic()
{
    LogAPIHelper::logEvent(analytics::kUsageDisableMusic);
    platform::AudioEngine::shared().setBackgroundMusicMuted(true);
    if (auto* settings = settingsAccess()) settings->setMusicMute(true);
}

void Options::unmuteMusic()
{
    LogAPIHelper::logEvent(analytics::kUsageEnableMusic);
    platform::AudioEngine::shared().setBackgroundMusicMuted(false);
    if (auto* settings = settingsAccess()) settings->setMusicMute(false);
}
