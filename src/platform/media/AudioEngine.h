// The game's sound: one background track and short effects, each with its
// own volume and mute flag. One shared instance; tests and start-up may put
// another in its place (a recording fake, or an engine on a test device).
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace platform {

class AudioEngine {
public:
    using EffectId = unsigned int;  // 0: nothing is playing
    static constexpr EffectId kNoEffect = 0;

    // Made on first use: the system's default output, silent when there is none.
    static AudioEngine& shared();
    // nullptr goes back to the default engine on the next shared().
    static void setShared(std::shared_ptr<AudioEngine> engine);

    virtual ~AudioEngine() = default;

    // Relative sound names are looked up under this folder (the bundle);
    // absolute paths are used as they are.
    void setResourceRoot(std::string folder) { m_resourceRoot = std::move(folder); }
    const std::string& resourceRoot() const { return m_resourceRoot; }
    std::string resolvePath(const std::string& name) const;

    // Background track: one at a time, streamed.
    virtual bool preloadBackgroundMusic(const std::string& file) = 0;
    void playBackgroundMusic(const std::string& file, bool loop = true)
    {
        startBackgroundMusic(file, loop);
    }
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0 to 1
    virtual float backgroundMusicVolume() const = 0;
    // Muting silences at once and keeps the volume for unmuting.
    virtual void setBackgroundMusicMuted(bool muted) = 0;
    virtual bool isBackgroundMusicMuted() const = 0;

    // Effects: decoded once, many may play at once.
    virtual bool preloadEffect(const std::string& file) = 0;
    // pitch 1 is the recorded speed; pan -1 (left) to 1 (right); gain 0 to 1.
    EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f)
    {
        return startEffect(file, loop, pitch, pan, gain);
    }
    virtual void stopEffect(EffectId id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
    virtual void setEffectsMuted(bool muted) = 0;
    virtual bool areEffectsMuted() const = 0;

    // Whether another application is playing music (never on the desktop).
    virtual bool isOtherAudioPlaying() const = 0;

    // Called once a frame: keeps the background stream fed, frees finished voices.
    virtual void update() = 0;

protected:
    // What the two calls with default arguments do (defaults stay in one place).
    virtual void startBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual EffectId startEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) = 0;

private:
    std::string m_resourceRoot;
};

} // namespace platform
