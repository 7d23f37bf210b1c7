// The audio engine on OpenAL Soft. Without an output device it runs silent:
// every call is accepted, flags and volumes are kept, nothing plays.
#pragma once

#include "platform/media/AudioEngine.h"
#include "platform/media/SoundDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

class OpenALAudioEngine final : public AudioEngine {
public:
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamFrames = 8192;   // per buffer: ~0.7 s queued at 48 kHz
    static constexpr int kMaxVoices = 32;        // effects playing at once
    static constexpr int kMaxEffectSeconds = 30; // longer files are cut

    // The system's default output device, owned by the engine.
    static std::unique_ptr<OpenALAudioEngine> createDefault();

    // Plays on device, which the caller keeps open until the engine is gone
    // (a loopback device in tests). The attributes go to the context a
    // loopback device needs its format there. nullptr: silent.
    explicit OpenALAudioEngine(ALCdevice* device, const std::vector<ALCint>& contextAttributes = {});
    ~OpenALAudioEngine() override;
    OpenALAudioEngine(const OpenALAudioEngine&) = delete;
    OpenALAudioEngine& operator=(const OpenALAudioEngine&) = delete;

    bool hasOutput() const { return m_context != nullptr; }

    bool preloadBackgroundMusic(const std::string& file) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return m_musicVolume; }
    void setBackgroundMusicMuted(bool muted) override;
    bool isBackgroundMusicMuted() const override { return m_musicMuted; }

    bool preloadEffect(const std::string& file) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }
    void setEffectsMuted(bool muted) override;
    bool areEffectsMuted() const override { return m_effectsMuted; }

    bool isOtherAudioPlaying() const override { return false; }

    void update() override;

    // Voices currently held by effects (for tests).
    std::size_t activeVoiceCount() const { return m_voices.size(); }

protected:
    void startBackgroundMusic(const std::string& file, bool loop) override;
    EffectId startEffect(const std::string& file, bool loop, float pitch, float pan,
                         float gain) override;

private:
    enum class MusicState { Stopped, Playing, Paused };
    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
        float gain = 1.0f;
        bool loop = false;
    };

    bool makeCurrent() const;
    ALuint effectBuffer(const std::string& path);
    void reapFinishedVoices();
    void releaseVoice(EffectId id);
    void applyEffectGain(const Voice& voice) const;
    void applyMusicGain() const;

    bool fillMusicBuffer(ALuint buffer);
    void resetMusicQueue();

    ALCdevice* m_device = nullptr;
    bool m_ownsDevice = false;
    ALCcontext* m_context = nullptr;

    std::unordered_map<std::string, ALuint> m_effectBuffers;  // by resolved path
    std::unordered_set<std::string> m_unloadable;  // tried once and failed: not reread per play
    std::unordered_map<EffectId, Voice> m_voices;
    std::vector<ALuint> m_freeSources;
    EffectId m_nextEffectId = 1;
    float m_effectsVolume = 1.0f;
    bool m_effectsMuted = false;

    std::unique_ptr<SoundDecoder> m_music;
    std::string m_musicPath;
    std::unique_ptr<SoundDecoder> m_preloaded;
    std::string m_preloadedPath;
    ALuint m_musicSource = 0;
    std::array<ALuint, kStreamBuffers> m_musicBuffers{};
    std::vector<std::int16_t> m_streamScratch;
    MusicState m_musicState = MusicState::Stopped;
    bool m_musicLoop = true;
    float m_musicVolume = 1.0f;
    bool m_musicMuted = false;
};

} // namespace platform
