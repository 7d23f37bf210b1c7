/*
 * Decodes picture bytes into upright images, shrinks images and tells picture files by their first
 * bytes. read() loads a file up to the size limit and hands its bytes to decode(); a failure in
 * either comes back as a result with a message. thumbnail() works on an image already decoded,
 * while looksLikePicture() opens the file on its own. No state is shared between calls.
 */
#include "platform/picker/PictureReader.h"

#include "engine/base/RegularFile.h"

#include "platform/data/Files.h"
#include "platform/picker/ExifOrientation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <fstream>

namespace platform {
namespace {

constexpr std::uint8_t kPngStart[4] = {0x89, 'P', 'N', 'G'};
constexpr std::uint8_t kJpegStart[3] = {0xFF, 0xD8, 0xFF};

} // namespace

Result<engine::Image> PictureReader::decode(const std::uint8_t* data, std::size_t size)
{
    auto decoded = engine::Image::decode(data, size);
    if (!decoded) return Result<engine::Image>::failure(decoded.error());
    if (decoded.value().empty()) return Result<engine::Image>::failure("empty picture");
    // The orientation comes from the encoded bytes, so data must still be valid after decoding.
    return Result<engine::Image>::success(ExifOrientation::apply(decoded.value(), ExifOrientation::read(data, size)));
}

Result<engine::Image> PictureReader::read(const std::filesystem::path& path)
{
    auto bytes = Files::readFile(path, kMaxFileBytes);
    if (!bytes) return Result<engine::Image>::failure(bytes.error());
    auto picture = decode(bytes.value().data(), bytes.value().size());
    if (!picture) return Result<engine::Image>::failure(path.filename().string() + ": " + picture.error());
    return picture;
}

engine::Image PictureReader::thumbnail(const engine::Image& picture, int maxWidth, int maxHeight)
{
    if (picture.empty() || maxWidth <= 0 || maxHeight <= 0) return {};
    // The 1.0 prevents enlarging. A 1000 x 500 picture for 256 x 256 gets the scale 0.256 and
    // becomes 256 x 128.
    const double scale = std::min({1.0, double(maxWidth) / picture.width(), double(maxHeight) / picture.height()});
    // A very thin picture could round to zero, as 1000 x 1 at scale 0.1 does in height; one pixel
    // is kept.
    const int w = std::max(1, int(std::lround(picture.width() * scale)));
    const int h = std::max(1, int(std::lround(picture.height() * scale)));
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    const std::uint8_t* src = picture.data();
    for (int y = 0; y < h; ++y) {
        // Each block ends where the next begins, so a source row counts once: 10 rows into 4 start
        // at 0, 2, 5 and 7. The size_t keeps the product from overflowing int.
        const int y0 = int(std::size_t(y) * picture.height() / h);
        const int y1 = std::max(y0 + 1, int(std::size_t(y + 1) * picture.height() / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = int(std::size_t(x) * picture.width() / w);
            const int x1 = std::max(x0 + 1, int(std::size_t(x + 1) * picture.width() / w));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src[(std::size_t(sy) * picture.width() + sx) * 4 + c];
            const std::uint64_t n = std::uint64_t(y1 - y0) * (x1 - x0);
            // Adding half of n rounds to the nearest value: a sum of 5 over 2 pixels gives 3, not
            // 2.
            for (int c = 0; c < 4; ++c) out[(std::size_t(y) * w + x) * 4 + c] = std::uint8_t((sum[c] + n / 2) / n);
        }
    }
    return engine::Image(w, h, std::move(out), picture.premultiplied());
}

bool PictureReader::looksLikePicture(const std::filesystem::path& path)
{
    // The pictures folder is the player's: a FIFO there must not stop the browser.
    const int fd = engine::RegularFile::openForReading(path.string(), nullptr);
    if (fd < 0) return false;
    std::uint8_t head[4] = {0, 0, 0, 0};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // A failed read (-1) and a file shorter than four bytes both count as no picture.
    if (got != static_cast<ssize_t>(sizeof head)) return false;
    return std::memcmp(head, kPngStart, sizeof kPngStart) == 0 || std::memcmp(head, kJpegStart, sizeof kJpegStart) == 0;
}

} // namespace platform
