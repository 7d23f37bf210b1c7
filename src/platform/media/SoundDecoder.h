// Reads a sound file as 16-bit interleaved samples, in pieces (for streamed
// music) or whole (for effects). MP3 goes through libmpg123; RIFF WAVE with
// 8- or 16-bit PCM is read directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SoundDecoder final {
public:
    // Fails (with a message) on a missing file or one that is not sound.
    static std::unique_ptr<SoundDecoder> open(const std::string& path, std::string* error = nullptr);

    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }

    // Fills up to frames frames; returns how many were read, 0 at the end.
    std::size_t read(std::int16_t* out, std::size_t frames);
    bool rewind();

    // The whole rest of the file, at most maxFrames frames.
    std::vector<std::int16_t> readAll(std::size_t maxFrames);

private:
    SoundDecoder() = default;
    bool openMp3(const std::string& path, std::string* error);
    bool openWave(const std::string& path, std::string* error);

    void* m_mpg = nullptr;          // mpg123_handle*
    std::FILE* m_file = nullptr;    // WAVE data
    int m_mpgFd = -1;               // the MP3 file, read by mpg123
    long m_dataStart = 0;
    std::uint32_t m_dataBytes = 0;
    std::uint32_t m_dataRead = 0;
    int m_bitsPerSample = 16;
    int m_rate = 0;
    int m_channels = 0;
};

} // namespace platform
