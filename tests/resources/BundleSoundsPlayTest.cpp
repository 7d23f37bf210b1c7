// Every shipped sound and music track plays through the game's audio engine:
// OpenAL Soft's default device writing what it mixes to a WAVE file, which
// must hold an audible signal. One process per sound (the library reads its
// configuration once).
#include "platform/media/AudioEngine.h"
#include "platform/media/OpenALAudioEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

struct Sound {
    std::string file;
    bool music = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a failing
// parameter instead of the raw bytes of the struct.
void PrintTo(const Sound& s, std::ostream* os) { *os << s.file; }

// Runs while the tests are being registered, outside any test body, so a manifest that can't be
// opened or parsed gives an empty list rather than an assertion. TheManifestNamesSounds turns that
// empty list into a failure.
std::vector<Sound> shippedSounds()
{
    std::ifstream in(std::string(PLANDREL_SOURCE_DIR) + "/assets/manifest/resources.json");
    std::vector<Sound> out;
    if (!in)
        return out;
    // With exceptions switched off, a syntax error comes back as a discarded value.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded())
        return out;
    for (const auto& s : doc.value("sounds", nlohmann::json::array()))
        out.push_back({s.get<std::string>(), false});
    for (const auto& s : doc.value("music", nlohmann::json::array()))
        out.push_back({s.get<std::string>(), true});
    return out;
}

// Levels are relative to a full scale of 1.0. The count goes up once per sample of each channel,
// so a stereo file adds two per moment in time.
struct Recording {
    double rms = 0;
    double peak = 0;
    std::size_t frames = 0;
};

// Reads the mixed samples of a finished WAVE file (16-bit or float).
Recording analyse(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    Recording r;
    auto fmt = bytes.find("fmt ");
    auto data = bytes.find("data");
    if (fmt == std::string::npos || data == std::string::npos)
        return r;
    std::uint16_t bits = 0;
    // Eight bytes skip the chunk's tag and size; the bits-per-sample field lies 14 bytes into the
    // chunk body. The copy avoids an unaligned read.
    std::memcpy(&bits, bytes.data() + fmt + 8 + 14, 2);
    double sum = 0;
    // Samples start after the data chunk's own 8-byte header, and a cut-off sample at the end of
    // the file is left out.
    for (std::size_t i = data + 8; i + bits / 8 <= bytes.size(); i += bits / 8) {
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
        r.peak = std::max(r.peak, std::abs(v));
        ++r.frames;
    }
    if (r.frames)
        r.rms = std::sqrt(sum / double(r.frames));
    return r;
}

class BundleSound : public testing::TestWithParam<Sound> {};

TEST_P(BundleSound, PlaysAudiblyThroughTheAudioEngine)
{
    const Sound& sound = GetParam();
    const std::string bundle = PLANDREL_BUNDLE_DIR;
    ASSERT_TRUE(std::filesystem::is_regular_file(bundle + "/" + sound.file))
        << sound.file << " is not in the bundle";

    auto dir = std::filesystem::temp_directory_path() /
               ("plandrel-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "out.wav").string();
    const std::string conf = (dir / "alsoft.conf").string();
    // The temporary stream closes at the end of this statement, so the configuration is on disk
    // before the engine opens a device.
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    // This variable would override the drivers line of the configuration file.
    unsetenv("ALSOFT_DRIVERS");

    {
        auto engine = platform::OpenALAudioEngine::createDefault();
        ASSERT_TRUE(engine->hasOutput());
        engine->setResourceRoot(bundle);
        if (sound.music) {
            ASSERT_TRUE(engine->preloadBackgroundMusic(sound.file)) << sound.file;
            engine->playBackgroundMusic(sound.file, true);
            ASSERT_TRUE(engine->isBackgroundMusicPlaying());
        } else {
            ASSERT_TRUE(engine->preloadEffect(sound.file)) << sound.file;
            ASSERT_NE(engine->playEffect(sound.file), platform::AudioEngine::kNoEffect);
        }
        // The wave writer mixes in real time; keep the stream fed meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
        while (std::chrono::steady_clock::now() < end) {
            engine->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }  // closing the device completes the file

    // The whole file is read into memory here, so the directory can go before the checks.
    Recording r = analyse(wav);
    std::filesystem::remove_all(dir);
    ASSERT_GT(r.frames, 0u) << "nothing was recorded";
    EXPECT_GT(r.peak, 0.05) << sound.file << " is not audible";
    // A short effect leaves much of the recording silent, which lowers its RMS: 0.09 s at 0.02
    // within 0.9 s averages to about 0.006. Hence the lower floor for effects.
    EXPECT_GT(r.rms, sound.music ? 0.02 : 0.002) << sound.file;
    EXPECT_LT(r.peak, 1.0) << sound.file << " clips";
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "a-b.wav"
// becomes "a_b_wav". Names must also stay distinct after the replacement.
std::string soundName(const testing::TestParamInfo<Sound>& info)
{
    std::string n = info.param.file;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Shipped, BundleSound, testing::ValuesIn(shippedSounds()), soundName);

TEST(BundleSounds, TheManifestNamesSounds)
{
    EXPECT_GE(shippedSounds().size(), 16u);
}

} // namespace
