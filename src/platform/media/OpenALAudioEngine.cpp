/*
 * Plays one streamed music track and a pool of short effects through a single OpenAL context.
 * Music is pulled from a decoder into a small set of buffers that update() refills as the source
 * uses them up, so update() has to run regularly while a track plays. Effects are decoded once,
 * cached as mono buffers by path, and played on sources that move between the table of live voices
 * and a free list. Public calls reach OpenAL through makeCurrent(), which fails without a context;
 * volumes and flags are stored regardless, and that is how silent mode works.
 */
#include "platform/media/OpenALAudioEngine.h"

#include "platform/host/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// NaN has to be replaced first, because std::clamp would pass it through. Infinities also become
// 0, so an infinite volume means silence and not full gain.
float clamp01(float v)
{
    return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
}

ALenum formatFor(int channels)
{
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Minimum pitch OpenAL accepts is anything above zero; keep it audible.
constexpr float kMinPitch = 0.01f;

} // namespace

std::unique_ptr<OpenALAudioEngine> OpenALAudioEngine::createDefault()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) PDLog("no sound output device; sound and music stay silent");
    auto engine = std::make_unique<OpenALAudioEngine>(device);
    // The constructor leaves this false, so the destructor closes just a device that was opened
    // here.
    engine->m_ownsDevice = device != nullptr;
    return engine;
}

OpenALAudioEngine::OpenALAudioEngine(ALCdevice* device, const std::vector<ALCint>& contextAttributes)
    : m_device(device)
{
    if (!device) return;
    std::vector<ALCint> attributes = contextAttributes;
    if (!attributes.empty() && attributes.back() != 0) attributes.push_back(0);
    m_context = alcCreateContext(device, attributes.empty() ? nullptr : attributes.data());
    // A context that cannot be made current is destroyed and the pointer reset. From then on
    // makeCurrent() fails, and the engine behaves as if it had been given no device.
    if (!m_context || !alcMakeContextCurrent(m_context)) {
        PDLog("cannot start sound output; sound and music stay silent");
        if (m_context) alcDestroyContext(m_context);
        m_context = nullptr;
        return;
    }
    alGenSources(1, &m_musicSource);
    alGenBuffers(kStreamBuffers, m_musicBuffers.data());
    // The track plays at the listener: no distance, no direction.
    alSourcei(m_musicSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_musicSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_musicSource, AL_ROLLOFF_FACTOR, 0.0f);
    // Room for one full buffer in stereo, the widest sound the decoder accepts: 8192 frames times
    // 2 samples.
    m_streamScratch.resize(std::size_t(kStreamFrames) * 2);
    if (alGetError() != AL_NO_ERROR) PDLog("sound output started with errors");
}

OpenALAudioEngine::~OpenALAudioEngine()
{
    // OpenAL refuses to delete a buffer that is still attached to a source, so sources are
    // stopped, detached and deleted before the buffers. The context must be current for all of
    // this and is released before it is destroyed.
    if (m_context && makeCurrent()) {
        alSourceStop(m_musicSource);
        alSourcei(m_musicSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_musicSource);
        alDeleteBuffers(kStreamBuffers, m_musicBuffers.data());
        for (auto& [id, voice] : m_voices) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            alDeleteSources(1, &voice.source);
        }
        if (!m_freeSources.empty())
            alDeleteSources(ALsizei(m_freeSources.size()), m_freeSources.data());
        for (auto& [path, buffer] : m_effectBuffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
    }
    // The device goes last, after the context created on it.
    if (m_ownsDevice && m_device) alcCloseDevice(m_device);
}

// Gate for OpenAL calls: true means the engine's own context is current. The current context is
// process-wide state that other code may change, so it is compared on each call and switched back
// if needed.
bool OpenALAudioEngine::makeCurrent() const
{
    if (!m_context) return false;
    if (alcGetCurrentContext() == m_context) return true;
    return alcMakeContextCurrent(m_context) == ALC_TRUE;
}

// ---- background music ----------------------------------------------------

bool OpenALAudioEngine::preloadBackgroundMusic(const std::string& file)
{
    const std::string path = resolvePath(file);
    // A track that is already loaded, or already waiting in the preload slot, is not opened again.
    if (path == m_musicPath && m_music) return true;
    if (path == m_preloadedPath && m_preloaded) return true;
    std::string error;
    auto decoder = SoundDecoder::open(path, &error);
    if (!decoder) {
        PDLog("cannot load music: %s", error.c_str());
        return false;
    }
    // There is one preload slot, so a second preload drops the decoder of the first.
    m_preloaded = std::move(decoder);
    m_preloadedPath = path;
    return true;
}

void OpenALAudioEngine::startBackgroundMusic(const std::string& file, bool loop)
{
    const std::string path = resolvePath(file);
    // Stopping first empties the source's queue. The four buffers must be free before they are
    // filled again below.
    if (m_musicState != MusicState::Stopped) stopBackgroundMusic();
    if (path != m_musicPath || !m_music) {
        if (path == m_preloadedPath && m_preloaded) {
            // Takes over the preloaded decoder, which has not been read yet and so starts at the
            // first frame. Clearing the path marks the slot as empty.
            m_music = std::move(m_preloaded);
            m_preloadedPath.clear();
        } else {
            std::string error;
            m_music = SoundDecoder::open(path, &error);
            if (!m_music) {
                PDLog("cannot play music: %s", error.c_str());
                m_musicPath.clear();
                return;
            }
        }
        m_musicPath = path;
    } else {
        m_music->rewind();
    }
    // Must be set before the buffers are filled, because fillMusicBuffer() reads it to decide what
    // happens at the end of the track.
    m_musicLoop = loop;
    // In silent mode the track and loop flag are kept but the state stays Stopped, so
    // isBackgroundMusicPlaying() reports false.
    if (!makeCurrent()) return;

    resetMusicQueue();
    int queued = 0;
    // A short track may need fewer than four buffers. With 10000 frames and no loop, the first
    // takes 8192, the second 1808, and the third gets nothing and ends the filling with two
    // queued.
    for (ALuint buffer : m_musicBuffers) {
        if (!fillMusicBuffer(buffer)) break;
        alSourceQueueBuffers(m_musicSource, 1, &buffer);
        ++queued;
    }
    if (queued == 0) return;
    applyMusicGain();
    alSourcePlay(m_musicSource);
    m_musicState = MusicState::Playing;
}

// Decodes up to kStreamFrames frames into the scratch area and uploads them. Returns false when
// nothing was left to decode or OpenAL reported an error; the caller must then not queue the
// buffer.
bool OpenALAudioEngine::fillMusicBuffer(ALuint buffer)
{
    const int channels = m_music->channels();
    std::size_t frames = 0;
    // Set by a rewind and cleared by the next successful read, so two empty reads in a row end the
    // loop and an empty file cannot spin for ever. A looping track of 10000 frames fills its
    // second buffer with the last 1808 frames and then 6384 from the start, which leaves no gap at
    // the seam.
    bool rewound = false;
    while (frames < std::size_t(kStreamFrames)) {
        std::size_t got = m_music->read(m_streamScratch.data() + frames * std::size_t(channels),
                                        std::size_t(kStreamFrames) - frames);
        frames += got;
        if (got > 0) {
            rewound = false;
            continue;
        }
        // End of the track: go round again, unless the file holds nothing.
        if (!m_musicLoop || rewound || !m_music->rewind()) break;
        rewound = true;
    }
    if (frames == 0) return false;
    // The size is in bytes: 8192 stereo frames make 8192 * 2 * 2 = 32768. OpenAL copies the data,
    // so the scratch area can be reused at once.
    alBufferData(buffer, formatFor(channels), m_streamScratch.data(),
                 ALsizei(frames * std::size_t(channels) * sizeof(std::int16_t)),
                 m_music->sampleRate());
    return alGetError() == AL_NO_ERROR;
}

// Setting the buffer to 0 detaches the whole queue, played or not. OpenAL allows that only on a
// source that is not playing, hence the stop first.
void OpenALAudioEngine::resetMusicQueue()
{
    alSourceStop(m_musicSource);
    alSourcei(m_musicSource, AL_BUFFER, 0);
}

void OpenALAudioEngine::stopBackgroundMusic()
{
    if (makeCurrent()) resetMusicQueue();
    // The decoder is kept, so starting the same file again needs no reopening.
    if (m_music) m_music->rewind();
    m_musicState = MusicState::Stopped;
}

void OpenALAudioEngine::pauseBackgroundMusic()
{
    // Only a playing track can be paused. Otherwise a stopped one would become Paused and
    // resumeBackgroundMusic() would start a source with no queue.
    if (m_musicState != MusicState::Playing) return;
    if (makeCurrent()) alSourcePause(m_musicSource);
    m_musicState = MusicState::Paused;
}

void OpenALAudioEngine::resumeBackgroundMusic()
{
    if (m_musicState != MusicState::Paused) return;
    if (makeCurrent()) alSourcePlay(m_musicSource);
    m_musicState = MusicState::Playing;
}

bool OpenALAudioEngine::isBackgroundMusicPlaying() const
{
    return m_musicState == MusicState::Playing;
}

void OpenALAudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clamp01(volume);
    applyMusicGain();
}

void OpenALAudioEngine::setBackgroundMusicMuted(bool muted)
{
    m_musicMuted = muted;
    applyMusicGain();
}

// Muting sets the source gain to 0 and leaves m_musicVolume alone, so unmuting brings back the
// last volume, even one set while muted.
void OpenALAudioEngine::applyMusicGain() const
{
    if (makeCurrent()) alSourcef(m_musicSource, AL_GAIN, m_musicMuted ? 0.0f : m_musicVolume);
}

// ---- effects ---------------------------------------------------------------

ALuint OpenALAudioEngine::effectBuffer(const std::string& path)
{
    if (auto it = m_effectBuffers.find(path); it != m_effectBuffers.end()) return it->second;
    if (m_unloadable.count(path)) return 0;
    std::string error;
    auto decoder = SoundDecoder::open(path, &error);
    if (!decoder) {
        PDLog("cannot load effect: %s", error.c_str());
        m_unloadable.insert(path);
        return 0;
    }
    const int channels = decoder->channels();
    // The limit is counted in frames: at 44100 Hz, 30 seconds are 1323000 frames per channel.
    std::vector<std::int16_t> samples =
        decoder->readAll(std::size_t(kMaxEffectSeconds) * std::size_t(decoder->sampleRate()));
    if (samples.empty()) {
        PDLog("effect %s holds no sound", path.c_str());
        m_unloadable.insert(path);
        return 0;
    }
    // Effects are kept mono: OpenAL places (pans) only mono sources.
    if (channels == 2) {
        // Mixes in place: output i is never ahead of inputs 2i and 2i + 1, so no unread sample is
        // overwritten. Adding as int keeps loud pairs from overflowing: 30000 and 30000 sum to
        // 60000, then halve to 30000.
        for (std::size_t i = 0; i < samples.size() / 2; ++i)
            samples[i] = std::int16_t((int(samples[2 * i]) + int(samples[2 * i + 1])) / 2);
        samples.resize(samples.size() / 2);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 ALsizei(samples.size() * sizeof(std::int16_t)), decoder->sampleRate());
    // Unlike a file that cannot be decoded, this failure is not remembered in m_unloadable, so the
    // next play tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        PDLog("effect %s could not be loaded into the mixer", path.c_str());
        return 0;
    }
    m_effectBuffers[path] = buffer;
    return buffer;
}

bool OpenALAudioEngine::preloadEffect(const std::string& file)
{
    if (!makeCurrent()) return true;  // silent: nothing to prepare
    return effectBuffer(resolvePath(file)) != 0;
}

AudioEngine::EffectId OpenALAudioEngine::startEffect(const std::string& file, bool loop,
                                                     float pitch, float pan, float gain)
{
    if (!makeCurrent()) return kNoEffect;
    const ALuint buffer = effectBuffer(resolvePath(file));
    if (!buffer) return kNoEffect;

    // Finished voices hand back their sources first, so they do not count against the limit below.
    reapFinishedVoices();
    ALuint source = 0;
    // An idle source is reused before a new one is made. When the free list is empty, each pooled
    // source belongs to a voice, so the voice count is also the source count. With 32 voices
    // sounding the new effect is refused and no running one is cut off.
    if (!m_freeSources.empty()) {
        source = m_freeSources.back();
        m_freeSources.pop_back();
    } else if (m_voices.size() < std::size_t(kMaxVoices)) {
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return kNoEffect;
    } else {
        return kNoEffect;
    }

    Voice voice{source, buffer, clamp01(gain), loop};
    const float p = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // A pitch that is not finite falls back to normal speed; zero or negative values are raised to
    // kMinPitch.
    alSourcef(source, AL_PITCH, std::max(kMinPitch, std::isfinite(pitch) ? pitch : 1.0f));
    // Pan by placing the voice on a unit half-circle in front of the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // The point keeps distance 1 from the listener for any pan: 0.6 gives x = 0.6 and z = -0.8,
    // and 0 lies straight ahead at z = -1.
    alSource3f(source, AL_POSITION, p, 0.0f, -std::sqrt(1.0f - p * p));
    applyEffectGain(voice);
    alSourcePlay(source);
    // The source itself is still usable, so it is detached and returned to the free list instead
    // of being lost.
    if (alGetError() != AL_NO_ERROR) {
        alSourcei(source, AL_BUFFER, 0);
        m_freeSources.push_back(source);
        return kNoEffect;
    }
    const EffectId id = m_nextEffectId++;
    // When the counter wraps round, the value that means failure is skipped.
    if (m_nextEffectId == kNoEffect) m_nextEffectId = 1;
    m_voices[id] = voice;
    return id;
}

void OpenALAudioEngine::applyEffectGain(const Voice& voice) const
{
    alSourcef(voice.source, AL_GAIN, m_effectsMuted ? 0.0f : voice.gain * m_effectsVolume);
}

// Stops a voice and returns its source to the free list without deleting it. An unknown or already
// finished id is ignored, so callers may hold on to old ids.
void OpenALAudioEngine::releaseVoice(EffectId id)
{
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    m_freeSources.push_back(it->second.source);
    m_voices.erase(it);
}

void OpenALAudioEngine::reapFinishedVoices()
{
    // Ids are collected first because releaseVoice() erases from the map being walked. A looping
    // voice does not reach the stopped state by itself and stays until it is stopped.
    std::vector<EffectId> done;
    for (const auto& [id, voice] : m_voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) done.push_back(id);
    }
    for (EffectId id : done) releaseVoice(id);
}

void OpenALAudioEngine::stopEffect(EffectId id)
{
    if (makeCurrent()) releaseVoice(id);
}

void OpenALAudioEngine::stopAllEffects()
{
    if (!makeCurrent()) return;
    std::vector<EffectId> ids;
    for (const auto& [id, voice] : m_voices) ids.push_back(id);
    for (EffectId id : ids) releaseVoice(id);
}

void OpenALAudioEngine::unloadEffect(const std::string& file)
{
    if (!makeCurrent()) return;
    m_unloadable.erase(resolvePath(file));  // a later preload tries the file again
    auto it = m_effectBuffers.find(resolvePath(file));
    if (it == m_effectBuffers.end()) return;
    // A buffer still attached to a voice cannot be deleted.
    std::vector<EffectId> users;
    for (const auto& [id, voice] : m_voices)
        if (voice.buffer == it->second) users.push_back(id);
    // This changes m_voices and not m_effectBuffers, so the iterator to the buffer stays valid for
    // the deletion below.
    for (EffectId id : users) releaseVoice(id);
    alDeleteBuffers(1, &it->second);
    m_effectBuffers.erase(it);
}

void OpenALAudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = clamp01(volume);
    if (makeCurrent())
        for (const auto& [id, voice] : m_voices) applyEffectGain(voice);
}

void OpenALAudioEngine::setEffectsMuted(bool muted)
{
    m_effectsMuted = muted;
    if (makeCurrent())
        for (const auto& [id, voice] : m_voices) applyEffectGain(voice);
}

// ---- frame update ----------------------------------------------------------

void OpenALAudioEngine::update()
{
    if (!makeCurrent()) return;
    reapFinishedVoices();
    if (m_musicState == MusicState::Stopped || !m_music) return;

    ALint processed = 0;
    alGetSourcei(m_musicSource, AL_BUFFERS_PROCESSED, &processed);
    // Each used-up buffer is taken off the queue, refilled and put back at the end. Once a track
    // without loop runs out, refilling fails and the buffers stay off, so the queue shrinks to
    // nothing.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_musicSource, 1, &buffer);
        if (fillMusicBuffer(buffer)) alSourceQueueBuffers(m_musicSource, 1, &buffer);
    }
    // A paused source is not playing either, and the check below would restart it.
    if (m_musicState != MusicState::Playing) return;
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    alGetSourcei(m_musicSource, AL_BUFFERS_QUEUED, &queued);
    if (state != AL_PLAYING) {
        if (queued > 0) {
            alSourcePlay(m_musicSource);  // the frame loop was late: the queue ran dry
        } else {
            m_musicState = MusicState::Stopped;  // a track without loop has ended
            m_music->rewind();
        }
    }
}

} // namespace platform
