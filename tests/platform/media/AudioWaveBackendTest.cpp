// The real output path: OpenAL Soft's default device, configured to write
// what it mixes to a WAVE file. Runs in its own process because the library
// reads its configuration once.
#include "platform/media/OpenALAudioEngine.h"

#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

using platform::AudioEngine;
using platform::OpenALAudioEngine;

TEST(AudioWaveBackend, EffectPlayedOnTheDefaultDeviceIsRecorded)
{
    testing_support::SoundFixtures sounds;
    ASSERT_TRUE(sounds.make()) << sounds.error;
    const std::string wav = sounds.dir + "/out.wav";
    const std::string conf = sounds.dir + "/alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");  // would win over the file

    {
        auto engine = OpenALAudioEngine::createDefault();
        ASSERT_TRUE(engine->hasOutput());
        engine->setResourceRoot(sounds.dir);
        ASSERT_NE(engine->playEffect("tone.mp3"), AudioEngine::kNoEffect);
        // The wave writer mixes in real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }  // closing the device completes the file's header

    std::ifstream in(wav, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(bytes.size(), 44u) << "no recording at " << wav;
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    auto at = bytes.find("data");
    ASSERT_NE(at, std::string::npos);
    std::uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, bytes.data() + at + 4, 4);
    EXPECT_EQ(dataBytes, bytes.size() - at - 8) << "header completed on close";

    std::uint16_t bits = 0;
    auto fmt = bytes.find("fmt ");
    ASSERT_NE(fmt, std::string::npos);
    std::memcpy(&bits, bytes.data() + fmt + 8 + 14, 2);
    double sum = 0, peak = 0;
    std::size_t n = 0;
    for (std::size_t i = at + 8; i + 4 <= bytes.size(); i += bits / 8) {
        double v = 0;
        if (bits == 16) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + i, 2);
            v = s / 32768.0;
        } else if (bits == 32) {
            float f;
            std::memcpy(&f, bytes.data() + i, 4);
            v = f;
        } else {
            v = (std::uint8_t(bytes[i]) - 128) / 128.0;
        }
        sum += v * v;
        peak = std::max(peak, std::abs(v));
        ++n;
    }
    ASSERT_GT(n, 0u);
    // 0.2 s of a 0.5 tone in a half-second recording.
    EXPECT_GT(peak, 0.2) << "the effect is in the recording";
    EXPECT_GT(std::sqrt(sum / double(n)), 0.02);
    sounds.remove();
}
