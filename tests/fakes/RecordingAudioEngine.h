// Test double of the audio engine: plays nothing, keeps what was asked.
#pragma once

#include "fakes/CallLog.h"
#include "platform/media/AudioEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace fakes {

// Answers audio calls from stored state, so a test can see what was requested and in what order.
// Music and effect starts, music preloads and mute changes go to the shared call log; effects and
// preloaded music are also listed by file in public fields. Volumes and mute flags are simply held
// for their getters, and music and effects keep theirs apart.
class RecordingAudioEngine final : public platform::AudioEngine {
public:
    // Installs a fresh recording engine as the shared one.
    static std::shared_ptr<RecordingAudioEngine> install()
    {
        auto engine = std::make_shared<RecordingAudioEngine>();
        // The caller keeps its own reference to the installed object, so its lists stay readable
        // even after another engine becomes the shared one.
        platform::AudioEngine::setShared(engine);
        return engine;
    }

    std::vector<std::string> effectsPlayed;
    std::vector<std::string> musicPreloaded;
    // Set by the test; no method here changes it.
    bool otherAudioPlaying = false;

    bool preloadBackgroundMusic(const std::string& file) override
    {
        recordCall("audio.preloadBackgroundMusic " + file);
        musicPreloaded.push_back(file);
        return true;
    }
    void stopBackgroundMusic() override { m_musicPlaying = false; }
    // Pausing leaves the playing flag alone: isBackgroundMusicPlaying stays true until
    // stopBackgroundMusic.
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return m_musicPlaying; }
    void setBackgroundMusicVolume(float v) override { m_musicVolume = v; }
    float backgroundMusicVolume() const override { return m_musicVolume; }
    void setBackgroundMusicMuted(bool muted) override
    {
        recordCall(std::string("audio.setBackgroundMusicMuted ") + (muted ? "1" : "0"));
        m_musicMuted = muted;
    }
    bool isBackgroundMusicMuted() const override { return m_musicMuted; }

    // Leaves no trace, unlike preloading music.
    bool preloadEffect(const std::string&) override { return true; }
    void stopEffect(EffectId) override {}
    void stopAllEffects() override {}
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float v) override { m_effectsVolume = v; }
    float effectsVolume() const override { return m_effectsVolume; }
    void setEffectsMuted(bool muted) override
    {
        recordCall(std::string("audio.setEffectsMuted ") + (muted ? "1" : "0"));
        m_effectsMuted = muted;
    }
    bool areEffectsMuted() const override { return m_effectsMuted; }
    bool isOtherAudioPlaying() const override { return otherAudioPlaying; }
    void update() override {}

protected:
    void startBackgroundMusic(const std::string& file, bool) override
    {
        recordCall("audio.playBackgroundMusic " + file);
        // Set even when music is muted, whereas a muted effect is neither logged nor listed.
        m_musicPlaying = true;
    }
    EffectId startEffect(const std::string& file, bool, float, float, float) override
    {
        // A muted engine plays nothing, as the real one.
        if (m_effectsMuted) return kNoEffect;
        recordCall("audio.playEffect " + file);
        effectsPlayed.push_back(file);
        // The ID is the new length of the list: the first effect gets 1, the second 2, even for
        // the same file. Clearing the list in a test starts the IDs again from 1.
        return static_cast<EffectId>(effectsPlayed.size());
    }

private:
    bool m_musicPlaying = false, m_musicMuted = false, m_effectsMuted = false;
    float m_musicVolume = 1, m_effectsVolume = 1;
};

} // namespace fakes
