// Small sounds made at test time with sox and lame (lame writes the gapless
// data that lets an MP3 decode to its exact length).
#pragma once

#include "net/TestProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// Call make() before using `dir`, and remove() when done: there is no destructor to delete the
// files. After a failed make(), `error` names the command that failed.
struct SoundFixtures {
    static constexpr int kRate = 48000;
    static constexpr double kToneSeconds = 0.2;   // 1000 Hz, amplitude 0.5
    static constexpr double kMusicSeconds = 1.5;  // 440 Hz, amplitude 0.5

    std::string dir;
    std::string error;

    bool make()
    {
        // Set before any command runs, so remove() can also clear up after a failure halfway.
        dir = makeTempDir("pd-sounds");
        const std::string synth = "sox -R -n -r 48000 -b 16 -c 1 ";
        // The chain stops at the first failure, and its order matters: lame reads the WAVE file
        // that sox has just written.
        return run(synth + dir + "/tone.wav synth 0.2 sine 1000 vol 0.5") &&
               run("lame --quiet -b 128 -m m " + dir + "/tone.wav " + dir + "/tone.mp3") &&
               run(synth + dir + "/music.wav synth 1.5 sine 440 vol 0.5") &&
               run("lame --quiet -b 128 -m m " + dir + "/music.wav " + dir + "/music.mp3") &&
               run(synth + "-b 8 " + dir + "/tone8.wav synth 0.2 sine 1000 vol 0.5") &&
               writeDamaged();
    }

    void remove() const
    {
        // Before make() there is no directory to delete.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

private:
    bool run(const std::string& command)
    {
        if (std::system((command + " 2>/dev/null").c_str()) == 0) return true;
        error = "failed: " + command;
        return false;
    }

    bool writeDamaged()
    {
        std::ofstream(dir + "/garbage.mp3") << "<html><body>404 Not Found</body></html>\n";
        std::ofstream(dir + "/empty.mp3");
        std::ifstream wav(dir + "/tone.wav", std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(wav), {});
        // A WAVE header normally takes 44 bytes, so 30 bytes end inside it, before any sample.
        std::ofstream(dir + "/truncated.wav", std::ios::binary) << bytes.substr(0, 30);
        return true;
    }
};

} // namespace testing_support
