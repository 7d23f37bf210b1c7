/*
 * Turns an MP3 or WAVE file into 16-bit interleaved samples behind one interface. open() looks at
 * the first 12 bytes, picks a format and lets openMp3() or openWave() set the rate, channel count
 * and data position. After that read(), rewind() and readAll() choose their path by whether the
 * mpg123 handle or the WAVE file is set. The read position is shared state in the decoder, so
 * readAll() carries on from wherever read() stopped.
 */
#include "platform/media/SoundDecoder.h"

#include "engine/base/RegularFile.h"

#include <mpg123.h>

#include <cstring>
#include <unistd.h>
#include <mutex>

namespace platform {
namespace {

constexpr int kMaxChannels = 2;

// The library is set up once per process, whichever thread opens the first MP3.
std::once_flag g_mpgInit;

void fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
}

// Assembles the value byte by byte, so it needs no alignment and does not depend on the machine's
// byte order. The bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// A FIFO in place of a sound would block fopen for ever.
std::FILE* openRegular(const std::string& path, std::string* error)
{
    const int fd = engine::RegularFile::openForReading(path, error);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor and fclose closes it; on failure it still belongs
    // to this function.
    if (!file) ::close(fd);
    return file;
}

std::uint16_t le16(const unsigned char* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

} // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::open(const std::string& path, std::string* error)
{
    std::string why;
    std::FILE* probe = openRegular(path, &why);
    if (!probe) {
        fail(error, why);
        return nullptr;
    }
    unsigned char head[12] = {};
    std::size_t got = std::fread(head, 1, sizeof head, probe);
    std::fclose(probe);

    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
    // Bytes 4 to 7 hold a length and are not compared. Anything else, including a file shorter
    // than 12 bytes, goes to mpg123, which decides whether it is sound.
    const bool wave = got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
                      std::memcmp(head + 8, "WAVE", 4) == 0;
    const bool ok = wave ? decoder->openWave(path, error) : decoder->openMp3(path, error);
    return ok ? std::move(decoder) : nullptr;
}

SoundDecoder::~SoundDecoder()
{
    // mpg123 does not close a descriptor it was given through mpg123_open_fd, so it is closed
    // separately, after the handle has let go of it.
    if (m_mpg) {
        auto* h = static_cast<mpg123_handle*>(m_mpg);
        mpg123_close(h);
        mpg123_delete(h);
    }
    if (m_file) std::fclose(m_file);
    if (m_mpgFd >= 0) ::close(m_mpgFd);
}

bool SoundDecoder::openMp3(const std::string& path, std::string* error)
{
    std::call_once(g_mpgInit, [] { mpg123_init(); });
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        fail(error, "mpg123: " + std::string(mpg123_plain_strerror(err)));
        return false;
    }
    // Stored at once so that the destructor frees the handle on each failing return below.
    m_mpg = h;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Always 16-bit output, at the file's own rate.
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    std::string why;
    m_mpgFd = engine::RegularFile::openForReading(path, &why);
    if (m_mpgFd < 0) {
        fail(error, why);
        return false;
    }
    if (mpg123_open_fd(h, m_mpgFd) != MPG123_OK) {
        fail(error, "cannot open " + path + ": " + mpg123_strerror(h));
        return false;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    // Asking for the format makes mpg123 parse up to the first frame, so a file that holds no MP3
    // data fails here and not at the first read.
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels < 1 || channels > kMaxChannels) {
        fail(error, path + " is not an MP3 or WAVE sound");
        return false;
    }
    // Narrows the output to the format just found. Callers take rate and channels once, so mpg123
    // must not change them if later frames differ.
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16);
    m_rate = int(rate);
    m_channels = channels;
    return true;
}

// Walks the chunks until it reaches the sample data, takes the format on the way and skips other
// chunks. On success the file stands at the first sample.
bool SoundDecoder::openWave(const std::string& path, std::string* error)
{
    m_file = openRegular(path, nullptr);
    if (!m_file) {
        fail(error, "cannot open " + path);
        return false;
    }
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, m_file) != 12) {
        fail(error, path + ": truncated WAVE header");
        return false;
    }
    bool haveFormat = false;
    for (;;) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, 8, m_file) != 8) {
            fail(error, path + ": WAVE file without sample data");
            return false;
        }
        const std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            // The first 16 bytes of the format chunk are common to the plain and the extended
            // form; a longer chunk has its remainder skipped below.
            if (size < 16 || std::fread(fmt, 1, 16, m_file) != 16) {
                fail(error, path + ": truncated WAVE format");
                return false;
            }
            const int tag = le16(fmt);
            m_channels = le16(fmt + 2);
            m_rate = int(le32(fmt + 4));
            m_bitsPerSample = le16(fmt + 14);
            // 0xFFFE is the extensible header; its samples are still PCM here.
            if ((tag != 1 && tag != 0xFFFE) || m_channels < 1 || m_channels > kMaxChannels ||
                m_rate <= 0 || (m_bitsPerSample != 8 && m_bitsPerSample != 16)) {
                fail(error, path + ": only 8- or 16-bit PCM WAVE, mono or stereo, is read");
                return false;
            }
            haveFormat = true;
            // Chunks are padded to an even length, and the pad byte is not part of the size. A
            // size of 18 skips 2 more bytes here; an unknown chunk of 5 bytes is skipped as 6.
            if (std::fseek(m_file, long(size - 16 + (size & 1)), SEEK_CUR) != 0) return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must come first, since without it the samples could not be interpreted.
            if (!haveFormat) {
                fail(error, path + ": WAVE data before its format");
                return false;
            }
            m_dataStart = std::ftell(m_file);
            // A header written before the length was known says 0 or too much:
            // read to the end of the file instead.
            std::fseek(m_file, 0, SEEK_END);
            const long end = std::ftell(m_file);
            const std::uint32_t available = std::uint32_t(end - m_dataStart);
            // With 1000 bytes left in the file, a stated size of 0 or 5000 gives 1000, while 600
            // is taken as it is and leaves later chunks out.
            m_dataBytes = (size == 0 || size > available) ? available : size;
            std::fseek(m_file, m_dataStart, SEEK_SET);
            return true;
        } else if (std::fseek(m_file, long(size + (size & 1)), SEEK_CUR) != 0) {
            fail(error, path + ": damaged WAVE chunk");
            return false;
        }
    }
}

std::size_t SoundDecoder::read(std::int16_t* out, std::size_t frames)
{
    const std::size_t samples = frames * std::size_t(m_channels);
    if (m_mpg) {
        auto* h = static_cast<mpg123_handle*>(m_mpg);
        std::size_t doneBytes = 0;
        const std::size_t wanted = samples * sizeof(std::int16_t);
        // mpg123 may return less than was asked for, so reading goes on until the request is full
        // or the stream ends.
        while (doneBytes < wanted) {
            std::size_t got = 0;
            int r = mpg123_read(h, reinterpret_cast<unsigned char*>(out) + doneBytes,
                                wanted - doneBytes, &got);
            doneBytes += got;
            // This result announces the format and is not an error; the samples follow with the
            // next call.
            if (r == MPG123_NEW_FORMAT) continue;
            if (r != MPG123_OK) break;
            if (got == 0) break;
        }
        return doneBytes / (sizeof(std::int16_t) * std::size_t(m_channels));
    }
    if (!m_file) return 0;
    const std::size_t bytesPerFrame = std::size_t(m_channels) * std::size_t(m_bitsPerSample / 8);
    // Stops at the end of the sample data, so chunks behind it are not played as noise. An
    // incomplete last frame is dropped: 10 bytes left of 16-bit stereo, at 4 bytes a frame, give 2
    // frames.
    std::size_t frameCount = std::min<std::size_t>(frames, (m_dataBytes - m_dataRead) / bytesPerFrame);
    if (m_bitsPerSample == 16) {
        frameCount = std::fread(out, bytesPerFrame, frameCount, m_file);
        // WAVE is little-endian, as are the machines we build for.
    } else {
        std::vector<unsigned char> bytes(frameCount * bytesPerFrame);
        frameCount = std::fread(bytes.data(), bytesPerFrame, frameCount, m_file);
        // 8-bit WAVE samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and
        // 255 becomes 32512.
        for (std::size_t i = 0; i < frameCount * std::size_t(m_channels); ++i)
            out[i] = std::int16_t((int(bytes[i]) - 128) << 8);
    }
    m_dataRead += std::uint32_t(frameCount * bytesPerFrame);
    return frameCount;
}

bool SoundDecoder::rewind()
{
    if (m_mpg) return mpg123_seek(static_cast<mpg123_handle*>(m_mpg), 0, SEEK_SET) >= 0;
    if (!m_file) return false;
    // Must go back together with the file position, because read() works out the remaining frames
    // from it.
    m_dataRead = 0;
    return std::fseek(m_file, m_dataStart, SEEK_SET) == 0;
}

// Grows the result one chunk at a time, as the length is not known beforehand. For a limit of
// 40000 frames the requests are 16384, 16384 and 7232.
std::vector<std::int16_t> SoundDecoder::readAll(std::size_t maxFrames)
{
    constexpr std::size_t kChunkFrames = 16384;
    std::vector<std::int16_t> samples;
    std::size_t frames = 0;
    while (frames < maxFrames) {
        const std::size_t want = std::min(kChunkFrames, maxFrames - frames);
        samples.resize((frames + want) * std::size_t(m_channels));
        const std::size_t got = read(samples.data() + frames * std::size_t(m_channels), want);
        // Advances by what was really read, so after a short read the next one continues right
        // behind it. Only an empty read ends the loop early.
        frames += got;
        if (got == 0) break;
    }
    // Cuts off the part of the last chunk that was not filled.
    samples.resize(frames * std::size_t(m_channels));
    return samples;
}

} // namespace platform
