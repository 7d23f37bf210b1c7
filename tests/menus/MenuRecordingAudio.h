// An audio engine for the menu tests: remembers every effect and track started.
#pragma once

#include "platform/media/AudioEngine.h"

#include <memory>
#include <string>
#include <vector>

class MenuRecordingAudio final : public platform::AudioEngine {
public:
    // Puts a new recorder in place as the shared engine and returns the same object, so the test
    // reads what the game played. Call it before the code that makes the sounds.
    static std::shared_ptr<MenuRecordingAudio> install()
    {
        auto audio = std::make_shared<MenuRecordingAudio>();
        platform::AudioEngine::setShared(audio);
        return audio;
    }
    int count(const std::string& effect) const
    {
        int n = 0;
        // The comparison adds 1 or 0 and needs the exact name: after "a", "b", "a", count("a") is
        // 2.
        for (const auto& e : effects) n += e == effect;
        return n;
    }

    std::vector<std::string> effects;
    std::vector<std::string> tracks;
    float volume = 1;

    bool preloadBackgroundMusic(const std::string&) override { return true; }
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    // True from the first track on. Stopping or pausing does not change it, because those calls
    // leave the list alone.
    bool isBackgroundMusicPlaying() const override { return !tracks.empty(); }
    void setBackgroundMusicVolume(float v) override { volume = v; }
    float backgroundMusicVolume() const override { return volume; }
    void setBackgroundMusicMuted(bool) override {}
    bool isBackgroundMusicMuted() const override { return false; }
    bool preloadEffect(const std::string&) override { return true; }
    void stopEffect(EffectId) override {}
    void stopAllEffects() override {}
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
    float effectsVolume() const override { return 1; }
    void setEffectsMuted(bool) override {}
    bool areEffectsMuted() const override { return false; }
    bool isOtherAudioPlaying() const override { return false; }
    void update() override {}

protected:
    void startBackgroundMusic(const std::string& file, bool) override { tracks.push_back(file); }
    EffectId startEffect(const std::string& file, bool, float, float, float) override
    {
        effects.push_back(file);
        // The id is the list's length after adding, so ids start at 1 and a repeated effect gets a
        // new one.
        return static_cast<EffectId>(effects.size());
    }
};
