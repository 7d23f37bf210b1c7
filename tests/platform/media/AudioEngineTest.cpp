/*
 * Plays generated sounds through the engine and judges the result by measuring the mixed samples.
 * Most tests render on a loopback device, where record() alternates engine updates with rendering,
 * so time passes only as far as a test asks. The samples then go to helpers that measure loudness,
 * silence and pitch over a span given in seconds. Tests without a device check what the engine
 * remembers and how it resolves names, and the last one reads the decoder directly.
 */
#include "platform/host/Log.h"
#include "platform/media/OpenALAudioEngine.h"
#include "platform/media/SoundDecoder.h"

#include "SoundFixtures.h"

#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using platform::AudioEngine;
using platform::OpenALAudioEngine;
using platform::SoundDecoder;

namespace {

constexpr int kRate = 48000;
// 800 sample frames go by between two updates.
constexpr int kFrameStep = kRate / 60;  // one frame of the game loop
constexpr double kWindow = 0.02;        // energy is compared in 20 ms windows
// A sine of amplitude 0.5 has an RMS of about 0.354, and a centred voice reaches each channel at
// about 0.707 of that. The limit sits well below 0.25, so effects at half gain would still count
// as audible.
constexpr float kAudible = 0.05f;       // RMS; a 0.5 sine at the centre gives ~0.25
constexpr float kSilent = 1e-4f;

// A loopback device: the engine mixes into memory, in step with the test.
class Loopback final {
public:
    // Without the extension the device stays null, which SetUp() reports as a failure. The entry
    // points belong to an extension, so they are looked up at run time.
    Loopback()
    {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        m_device = open(nullptr);
    }
    ~Loopback()
    {
        // The engine that plays on this device has to be gone by now.
        if (m_device) alcCloseDevice(m_device);
    }
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    ALCdevice* device() const { return m_device; }
    // Key and value pairs closed by a 0, as OpenAL context attributes require. The format has to
    // match what record() allocates: two floats per frame at kRate. HRTF is off because its
    // filtering would upset the comparisons of level and of left against right.
    static std::vector<ALCint> attributes()
    {
        return {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                ALC_FREQUENCY, kRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    }

    // Interleaved stereo of `seconds`, with engine.update() once a game frame.
    std::vector<float> record(AudioEngine& engine, double seconds)
    {
        // Rounded rather than cut, since a product such as 0.3 * 48000 may land just below the
        // whole number.
        const int frames = int(std::lround(seconds * kRate));
        std::vector<float> out(std::size_t(frames) * 2);
        for (int done = 0; done < frames; done += kFrameStep) {
            // Updating before each step gives the engine the chance to refill music and free ended
            // voices, as it would have in the game. One long render would starve a streamed track.
            engine.update();
            // Keeps the last step inside the buffer when the length is no multiple of 800: 1000
            // frames are rendered as 800 and then 200.
            const int n = std::min(kFrameStep, frames - done);
            // The count is in frames, while the offset is in floats and therefore doubled.
            m_render(m_device, out.data() + std::size_t(done) * 2, n);
        }
        return out;
    }

private:
    ALCdevice* m_device = nullptr;
    LPALCRENDERSAMPLESSOFT m_render = nullptr;
};

// channel 0 left, 1 right, -1 both.
float rms(const std::vector<float>& s, double from, double to, int channel = -1)
{
    // Seconds become frame indices, and the end is held to the length of the recording.
    const std::size_t a = std::size_t(from * kRate), b = std::min(s.size() / 2, std::size_t(to * kRate));
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = a; i < b; ++i)
        for (int c = 0; c < 2; ++c)
            if (channel < 0 || channel == c) {
                sum += double(s[i * 2 + c]) * s[i * 2 + c];
                ++n;
            }
    // An empty range counts as silence instead of dividing by zero.
    return n ? float(std::sqrt(sum / double(n))) : 0.0f;
}

// Of the two channels mixed, so a voice panned to either side counts.
int zeroCrossings(const std::vector<float>& s, double from, double to)
{
    // There is no clamp here as in rms(), so `to` must lie within the recording. The loop starts
    // one frame late because each step looks back at the frame before it.
    auto mono = [&](std::size_t i) { return s[i * 2] + s[i * 2 + 1]; };
    int count = 0;
    for (std::size_t i = std::size_t(from * kRate) + 1; i < std::size_t(to * kRate); ++i)
        if ((mono(i - 1) < 0) != (mono(i) < 0)) ++count;
    return count;
}

// Every window in [from, to) is audible (or silent).
::testing::AssertionResult allWindows(const std::vector<float>& s, double from, double to, bool audible)
{
    // The small tolerance keeps the last window when the repeated additions of 0.02 drift slightly
    // past the end. A span of 0.1 s is thus checked as five windows.
    for (double t = from; t + kWindow <= to + 1e-9; t += kWindow) {
        const float e = rms(s, t, t + kWindow);
        // The two limits are far apart on purpose: a window with an RMS of 0.01 is neither audible
        // nor silent and fails both kinds of check.
        if (audible ? e < kAudible : e > kSilent)
            return ::testing::AssertionFailure()
                   << "window at " << t << " s has RMS " << e << (audible ? ", too quiet" : ", not silent");
    }
    return ::testing::AssertionSuccess();
}

// The sound files are shared by the whole suite, while each test gets a fresh device and engine,
// so volumes, mutes and loaded sounds don't carry over.
class AudioEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sounds = new testing_support::SoundFixtures();
        // Only stored here, so that SetUp() can fail each test with the command that went wrong.
        s_made = s_sounds->make();
    }
    static void TearDownTestSuite()
    {
        s_sounds->remove();
        delete s_sounds;
    }

    void SetUp() override
    {
        // These checks run in order of dependence: files, then device, then engine. A fatal
        // failure here keeps the test body from running with a null engine.
        ASSERT_TRUE(s_made) << s_sounds->error;
        ASSERT_NE(m_out.device(), nullptr) << "OpenAL Soft has no loopback device";
        m_engine = std::make_unique<OpenALAudioEngine>(m_out.device(), Loopback::attributes());
        ASSERT_TRUE(m_engine->hasOutput());
        m_engine->setResourceRoot(s_sounds->dir);
    }
    // Drops the engine while its device is still open; m_out closes the device later, when the
    // fixture is destroyed.
    void TearDown() override { m_engine.reset(); }

    // Declared before m_engine, so it is destroyed after it even if TearDown() is not reached.
    Loopback m_out;
    std::unique_ptr<OpenALAudioEngine> m_engine;
    static testing_support::SoundFixtures* s_sounds;
    static bool s_made;
};

testing_support::SoundFixtures* AudioEngineTest::s_sounds = nullptr;
bool AudioEngineTest::s_made = false;

} // namespace

TEST_F(AudioEngineTest, EffectShowsUpInTheOutputForItsLength)
{
    // The same tone as MP3, as 16-bit WAV and as 8-bit WAV must behave alike.
    for (const char* file : {"tone.mp3", "tone.wav", "tone8.wav"}) {
        ASSERT_TRUE(m_engine->preloadEffect(file)) << file;
        // Preloading alone must not make a sound. This also shows that nothing is left over from
        // the file before.
        auto before = m_out.record(*m_engine, 0.1);
        EXPECT_TRUE(allWindows(before, 0, 0.1, false)) << file;

        EXPECT_NE(m_engine->playEffect(file), AudioEngine::kNoEffect) << file;
        auto played = m_out.record(*m_engine, 0.5);
        // 0.2 s of tone; the window holding its end is left out.
        EXPECT_TRUE(allWindows(played, 0, 0.18, true)) << file;
        EXPECT_TRUE(allWindows(played, 0.24, 0.5, false)) << file;
        // Nothing has asked for the voice to stop: the updates inside record() noticed that it had
        // ended.
        EXPECT_EQ(m_engine->activeVoiceCount(), 0u) << "the finished voice is freed";
    }
}

TEST_F(AudioEngineTest, MutingEffectsSilencesAtOnceAndKeepsTheVolume)
{
    m_engine->setEffectsVolume(0.8f);
    const auto id = m_engine->playEffect("tone.mp3", true);
    ASSERT_NE(id, AudioEngine::kNoEffect);
    // The tone lasts 0.2 s, so 0.3 s of sound means that it wrapped round at least once.
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.3), 0, 0.3, true)) << "a looping effect goes on";

    m_engine->setEffectsMuted(true);
    EXPECT_TRUE(m_engine->areEffectsMuted());
    EXPECT_FLOAT_EQ(m_engine->effectsVolume(), 0.8f);
    auto muted = m_out.record(*m_engine, 0.3);
    EXPECT_TRUE(allWindows(muted, kWindow, 0.3, false)) << "one window of slack for the gain ramp";
    // A muted engine still hands out a real id, so callers need no special case for mute.
    EXPECT_NE(m_engine->playEffect("tone.mp3"), AudioEngine::kNoEffect);
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.1), 0, 0.1, false)) << "new effects stay silent too";

    m_engine->setEffectsMuted(false);
    // The second tone does not loop and has at most 0.2 s left, so it ends within this recording.
    // Only the loop remains for stopEffect() to silence below.
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.3), kWindow, 0.3, true));
    m_engine->stopEffect(id);
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.2), kWindow, 0.2, false));
}

TEST_F(AudioEngineTest, MusicStreamsAndLoopsWithoutGaps)
{
    ASSERT_TRUE(m_engine->preloadBackgroundMusic("music.mp3"));
    m_engine->playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(m_engine->isBackgroundMusicPlaying());
    // A 1.5 s track heard for more than two rounds, fed through update().
    auto heard = m_out.record(*m_engine, 3.5);
    // The track wraps at 1.5 s and 3.0 s, both on window edges. A full window has an RMS near
    // 0.25, so one falls below 0.05 only when about 96% of it is empty: the check catches dropouts
    // of nearly 20 ms, not single clicks.
    EXPECT_TRUE(allWindows(heard, 0, 3.5, true));
    EXPECT_TRUE(m_engine->isBackgroundMusicPlaying());

    m_engine->stopBackgroundMusic();
    EXPECT_FALSE(m_engine->isBackgroundMusicPlaying());
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.2), kWindow, 0.2, false));
}

TEST_F(AudioEngineTest, MusicWithoutLoopEndsAndSaysSo)
{
    m_engine->playBackgroundMusic("music.mp3", false);
    auto heard = m_out.record(*m_engine, 2.2);
    // The track ends at 1.5 s. The windows around that moment are left out, since one that is part
    // sound and part silence would suit neither limit.
    EXPECT_TRUE(allWindows(heard, 0, 1.48, true));
    EXPECT_TRUE(allWindows(heard, 1.54, 2.2, false));
    EXPECT_FALSE(m_engine->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicMuteIsIndependentOfItsVolume)
{
    m_engine->playBackgroundMusic("music.mp3", true);
    // The first 0.05 s are skipped in all three measurements, so a start or a gain change still
    // ramping does not blur the ratio.
    const float full = rms(m_out.record(*m_engine, 0.3), 0.05, 0.3);
    ASSERT_GT(full, kAudible);

    m_engine->setBackgroundMusicVolume(0.3f);
    const float quiet = rms(m_out.record(*m_engine, 0.3), 0.05, 0.3);
    // The test compares a ratio, not a level, so it does not depend on how loud the mixer renders
    // the file.
    EXPECT_NEAR(quiet / full, 0.3f, 0.03f);

    m_engine->setBackgroundMusicMuted(true);
    EXPECT_TRUE(m_engine->isBackgroundMusicMuted());
    EXPECT_FLOAT_EQ(m_engine->backgroundMusicVolume(), 0.3f);
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.3), kWindow, 0.3, false));
    EXPECT_TRUE(m_engine->isBackgroundMusicPlaying()) << "muted music keeps its place";
    EXPECT_FALSE(m_engine->areEffectsMuted()) << "the two flags are separate";

    m_engine->setBackgroundMusicMuted(false);
    // Still 0.3 of the full level: unmuting returns to the volume set before, not to 1.
    EXPECT_NEAR(rms(m_out.record(*m_engine, 0.3), 0.05, 0.3) / full, 0.3f, 0.03f);
}

TEST_F(AudioEngineTest, PausedMusicIsSilentUntilResumed)
{
    m_engine->playBackgroundMusic("music.mp3", true);
    // Recorded only to let time pass, so that the pause hits music already under way.
    m_out.record(*m_engine, 0.2);
    m_engine->pauseBackgroundMusic();
    EXPECT_FALSE(m_engine->isBackgroundMusicPlaying());
    // A whole second goes by with updates still running, so this also shows that update() does not
    // restart a paused track.
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 1.0), kWindow, 1.0, false));
    m_engine->resumeBackgroundMusic();
    EXPECT_TRUE(m_engine->isBackgroundMusicPlaying());
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.5), kWindow, 0.5, true));
}

TEST_F(AudioEngineTest, GainPitchAndPanShapeAnEffect)
{
    // At pitch 2 the 0.2 s tone is over after 0.1 s, so measuring stops at 0.08 s.
    constexpr double kFrom = 0.02, kTo = 0.08;  // inside the tone even at pitch 2
    m_engine->playEffect("tone.wav");
    auto plain = m_out.record(*m_engine, 0.3);
    // 1000 Hz: two zero crossings a millisecond.
    EXPECT_NEAR(zeroCrossings(plain, 0.02, 0.18), 320, 6);
    const float level = rms(plain, kFrom, kTo);
    // About 120 in these 0.06 s, so pitch 2 should give about 240 and pitch 0.5 about 60, each
    // within 5%.
    const int crossings = zeroCrossings(plain, kFrom, kTo);
    ASSERT_GT(level, kAudible);

    struct Case {
        const char* name;
        float effectsVolume, gain, pitch, pan;
        // Panning moves energy between the channels, so the pan cases leave the level out and
        // compare left with right instead.
        float level;          // relative to the plain effect; 0: not compared
        float crossings;      // relative to the plain effect
        float leftOverRight;  // 1: balanced
    };
    // Gain and effects volume multiply, which is why two halves come out as 0.25.
    const Case cases[] = {
        {"gain 0.5", 1.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f},
        {"effects volume 0.5", 0.5f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f},
        {"both 0.5", 0.5f, 0.5f, 1.0f, 0.0f, 0.25f, 1.0f, 1.0f},
        {"pitch 2", 1.0f, 1.0f, 2.0f, 0.0f, 1.0f, 2.0f, 1.0f},
        {"pitch 0.5", 1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 1.0f},
        {"pan left", 1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 10.0f},
        {"pan right", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.1f},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so no case depends on the one before it.
        m_engine->setEffectsVolume(c.effectsVolume);
        m_engine->playEffect("tone.wav", false, c.pitch, c.pan, c.gain);
        // Long enough for the slowest case: at pitch 0.5 the tone takes 0.4 s, so nothing of it
        // runs on into the next recording.
        auto s = m_out.record(*m_engine, 0.5);
        if (c.level > 0) EXPECT_NEAR(rms(s, kFrom, kTo) / level, c.level, 0.03f) << c.name;
        EXPECT_NEAR(double(zeroCrossings(s, kFrom, kTo)) / crossings, c.crossings, 0.05 * c.crossings)
            << c.name;
        const float left = rms(s, kFrom, kTo, 0), right = rms(s, kFrom, kTo, 1);
        // Written as a product because the far channel may be completely silent, and dividing by
        // it would fail. Left must exceed 10 times right when panned left, and stay under 0.1 of
        // it when panned right.
        if (c.leftOverRight > 1) EXPECT_GT(left, c.leftOverRight * right) << c.name;
        else if (c.leftOverRight < 1) EXPECT_LT(left, c.leftOverRight * right) << c.name;
        else EXPECT_NEAR(left / right, 1.0f, 0.02f) << c.name;
    }
}

TEST_F(AudioEngineTest, StoppingOneEffectLeavesTheOthers)
{
    // One loop hard left and one hard right, so each channel of the recording tells of one effect
    // alone.
    const auto left = m_engine->playEffect("tone.mp3", true, 1.0f, -1.0f);
    const auto right = m_engine->playEffect("tone.wav", true, 1.0f, 1.0f);
    ASSERT_NE(left, right);
    m_out.record(*m_engine, 0.1);
    m_engine->stopEffect(left);
    auto s = m_out.record(*m_engine, 0.3);
    // The stopped side is compared with the one still playing, since a little of the right voice
    // may leak across.
    EXPECT_LT(rms(s, kWindow, 0.3, 0), 0.1f * rms(s, kWindow, 0.3, 1));
    EXPECT_GT(rms(s, kWindow, 0.3, 1), kAudible);
    // An id that is no longer in use must not touch the voice on the right.
    m_engine->stopEffect(left);  // again: ignored
    m_engine->stopAllEffects();
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.2), kWindow, 0.2, false));
}

TEST_F(AudioEngineTest, UnloadingAPlayingEffectStopsItAndItCanBeLoadedAgain)
{
    m_engine->playEffect("tone.mp3", true);
    m_out.record(*m_engine, 0.1);
    m_engine->unloadEffect("tone.mp3");
    // Checked before any further update: unloading frees the voice itself and does not wait for
    // the next frame.
    EXPECT_EQ(m_engine->activeVoiceCount(), 0u);
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.2), kWindow, 0.2, false));
    // Playing without a preload loads the file on demand.
    EXPECT_NE(m_engine->playEffect("tone.mp3"), AudioEngine::kNoEffect);
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.15), 0, 0.15, true));
}

TEST_F(AudioEngineTest, MissingOrDamagedFilesPlayNothingAndBreakNothing)
{
    // In order: no file at all, text instead of audio, zero bytes, and a WAVE file cut off inside
    // its header.
    for (const char* file : {"no-such-sound.mp3", "garbage.mp3", "empty.mp3", "truncated.wav"}) {
        EXPECT_FALSE(m_engine->preloadEffect(file)) << file;
        EXPECT_EQ(m_engine->playEffect(file), AudioEngine::kNoEffect) << file;
        EXPECT_FALSE(m_engine->preloadBackgroundMusic(file)) << file;
        m_engine->playBackgroundMusic(file, true);
        // Asking for a loop must not leave the engine believing that a track which never opened is
        // playing.
        EXPECT_FALSE(m_engine->isBackgroundMusicPlaying()) << file;
        m_engine->unloadEffect(file);
    }
    // The fixture's tone still plays below, so the failures did not spoil the engine for good
    // files.
    EXPECT_TRUE(allWindows(m_out.record(*m_engine, 0.1), 0, 0.1, false));
    EXPECT_NE(m_engine->playEffect(s_sounds->dir + "/tone.mp3"), AudioEngine::kNoEffect)
        << "absolute paths bypass the resource root";
}

TEST_F(AudioEngineTest, AMissingEffectIsReportedOnceNotOnEveryPlay)
{
    int lines = 0;
    // The sink counts into a local variable by reference, so it has to be taken out again before
    // this test returns.
    platform::setLogSink([&](const std::string&) { ++lines; });
    for (int click = 0; click < 5; ++click)
        EXPECT_EQ(m_engine->playEffect("late.wav"), AudioEngine::kNoEffect);
    EXPECT_EQ(lines, 1);

    std::filesystem::copy_file(s_sounds->dir + "/tone.wav", s_sounds->dir + "/late.wav");
    // The file is there by now, but the failed load is remembered. That is what keeps a missing
    // sound from costing a disk access and a log line on every click.
    EXPECT_EQ(m_engine->playEffect("late.wav"), AudioEngine::kNoEffect) << "not reread per play";
    m_engine->unloadEffect("late.wav");
    EXPECT_NE(m_engine->playEffect("late.wav"), AudioEngine::kNoEffect) << "unloading forgets the failure";
    platform::setLogSink(nullptr);
    std::filesystem::remove(s_sounds->dir + "/late.wav");
}

TEST(AudioEngine, RunsSilentlyWithoutADevice)
{
    // With a null device, playing is refused but settings are kept: mutes and volumes read back
    // below as they were set, apart from the clamp.
    OpenALAudioEngine engine(nullptr);
    EXPECT_FALSE(engine.hasOutput());
    EXPECT_EQ(engine.playEffect("button_click.mp3"), AudioEngine::kNoEffect);
    engine.playBackgroundMusic("music_architecture.mp3", true);
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.setEffectsMuted(true);
    engine.setBackgroundMusicMuted(true);
    engine.setBackgroundMusicVolume(0.5f);
    // Above the range on purpose; it reads back as 1.
    engine.setEffectsVolume(2.0f);
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    engine.stopAllEffects();
    engine.update();
    EXPECT_TRUE(engine.areEffectsMuted());
    EXPECT_TRUE(engine.isBackgroundMusicMuted());
    EXPECT_FLOAT_EQ(engine.backgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine.effectsVolume(), 1.0f) << "volumes are clamped to 0..1";
    EXPECT_FALSE(engine.isOtherAudioPlaying());
}

TEST(AudioEngine, SharedInstanceCanBeReplacedAndRestored)
{
    auto replacement = std::make_shared<OpenALAudioEngine>(nullptr);
    AudioEngine::setShared(replacement);
    // The addresses are compared because the caller must get the very object it installed, not a
    // copy.
    EXPECT_EQ(&AudioEngine::shared(), replacement.get());
    AudioEngine::shared().setEffectsMuted(true);
    EXPECT_TRUE(replacement->areEffectsMuted());
    AudioEngine::setShared(nullptr);
    // `replacement` still holds the first engine, so its address cannot have been reused and a
    // difference really means another object.
    EXPECT_NE(&AudioEngine::shared(), replacement.get());
    AudioEngine::setShared(nullptr);
}

TEST(AudioEngine, ResourceNamesResolveUnderTheRoot)
{
    OpenALAudioEngine engine(nullptr);
    // With no root set, a name is used as it stands.
    EXPECT_EQ(engine.resolvePath("button_click.mp3"), "button_click.mp3");
    engine.setResourceRoot("/opt/game/bundle");
    EXPECT_EQ(engine.resolvePath("button_click.mp3"), "/opt/game/bundle/button_click.mp3");
    // An absolute path ignores the root.
    EXPECT_EQ(engine.resolvePath("/tmp/x.mp3"), "/tmp/x.mp3");
}

TEST(SoundDecoder, DecodesToTheExactLengthOfTheSource)
{
    // Needs files but no device, so it makes its own set instead of using the engine fixture.
    testing_support::SoundFixtures sounds;
    ASSERT_TRUE(sounds.make()) << sounds.error;
    for (const char* file : {"tone.wav", "tone8.wav", "tone.mp3", "music.mp3"}) {
        auto decoder = SoundDecoder::open(sounds.dir + "/" + file);
        ASSERT_NE(decoder, nullptr) << file;
        EXPECT_EQ(decoder->sampleRate(), kRate) << file;
        EXPECT_EQ(decoder->channels(), 1) << file;
        // 72000 samples for the music and 9600 for the tones; one sample more or less fails.
        const std::size_t expected = std::string(file).find("music") == 0
                                         ? std::size_t(1.5 * kRate) : std::size_t(0.2 * kRate);
        // MP3 frames pad the end; the gapless data written by lame removes it.
        auto samples = decoder->readAll(10 * kRate);
        EXPECT_EQ(samples.size(), expected) << file;
        ASSERT_TRUE(decoder->rewind());
        // Comparing the samples, not just their number, shows that no decoder state survives the
        // rewind.
        EXPECT_EQ(decoder->readAll(10 * kRate), samples) << file << " reads the same after a rewind";
    }
    std::string error;
    EXPECT_EQ(SoundDecoder::open(sounds.dir + "/truncated.wav", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(SoundDecoder::open(sounds.dir + "/garbage.mp3", &error), nullptr);
    sounds.remove();
}
