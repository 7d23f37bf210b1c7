/*
 * Finds the orientation number in a JPEG or PNG and rearranges pixels by it. read() picks the
 * container by its first bytes, a walker for that container finds the EXIF block, and readTiff()
 * looks the tag up in the first directory. Whatever is missing, damaged or out of range ends in
 * kAsStored. apply() works apart from this on an already decoded image and takes only the number.
 */
#include "platform/picker/ExifOrientation.h"

#include <cstring>

namespace platform {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kIfdEntrySize = 12;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

// The top byte is widened before the shift, as an int shifted by 24 could run into its sign bit.
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

int readJpeg(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 2;  // after SOI
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return ExifOrientation::kAsStored;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Several 0xFF may pad a marker, so move one byte and look again.
            ++at;
            continue;
        }
        // Start of scan or end of image: the metadata is behind us.
        if (marker == 0xDA || marker == 0xD9) return ExifOrientation::kAsStored;
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of body and
        // the next marker 18 bytes on.
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size) return ExifOrientation::kAsStored;
        const std::uint8_t* body = data + at + 4;
        const std::size_t bodySize = length - 2;
        // APP1 carries other metadata too, such as XMP, so the header decides and other segments
        // are stepped over.
        if (marker == 0xE1 && bodySize > sizeof kExifHeader && std::memcmp(body, kExifHeader, sizeof kExifHeader) == 0)
            return ExifOrientation::readTiff(body + sizeof kExifHeader, bodySize - sizeof kExifHeader);
        at += 2 + length;
    }
    return ExifOrientation::kAsStored;
}

int readPng(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = sizeof kPngSignature;
    // A chunk has 12 bytes besides its data: length, type and checksum, four each.
    while (at + 12 <= size) {
        const std::size_t length = be32(data + at);
        // Compared by subtraction so that a huge length cannot overflow; the loop condition keeps
        // the right side from wrapping.
        if (length > size - at - 12) return ExifOrientation::kAsStored;
        const std::uint8_t* type = data + at + 4;
        if (std::memcmp(type, "eXIf", 4) == 0) return ExifOrientation::readTiff(data + at + 8, length);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    return ExifOrientation::kAsStored;
}

} // namespace

int ExifOrientation::readTiff(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 8) return kAsStored;
    bool little;
    if (data[0] == 'I' && data[1] == 'I') little = true;
    else if (data[0] == 'M' && data[1] == 'M') little = false;
    else return kAsStored;
    auto u16 = [&](std::size_t at) -> std::uint16_t {
        return little ? std::uint16_t(data[at] | data[at + 1] << 8) : std::uint16_t(data[at] << 8 | data[at + 1]);
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? std::uint32_t(data[at]) | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t(data[at + 3]) << 24
                      : be32(data + at);
    };
    // 42 is TIFF's fixed check number, read in the byte order just found.
    if (u16(2) != 42) return kAsStored;
    const std::size_t ifd = u32(4);
    // Leaves room for the two-byte entry count; size is at least 8 here, so the subtraction cannot
    // wrap.
    if (ifd > size - 2) return kAsStored;
    const std::size_t count = u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        // In an entry the tag is at 0, the type at 2 and the value at 8. A short fills the first
        // two bytes of the value field in either byte order.
        const std::size_t entry = ifd + 2 + i * kIfdEntrySize;
        if (entry + kIfdEntrySize > size) return kAsStored;
        if (u16(entry) != kOrientationTag) continue;
        if (u16(entry + 2) != kShortType) return kAsStored;
        const int value = u16(entry + 8);
        return value >= kAsStored && value <= kLast ? value : kAsStored;
    }
    return kAsStored;
}

int ExifOrientation::read(const std::uint8_t* data, std::size_t size)
{
    if (!data) return kAsStored;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return readJpeg(data, size);
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return readPng(data, size);
    return kAsStored;
}

engine::Image ExifOrientation::apply(const engine::Image& stored, int orientation)
{
    if (orientation <= kAsStored || orientation > kLast || stored.empty()) return stored;
    const int w = stored.width();
    const int h = stored.height();
    // 5 to 8 swap the sides.
    const bool swap = orientation >= 5;
    const int ow = swap ? h : w;
    const int oh = swap ? w : h;
    std::vector<std::uint8_t> out(std::size_t(ow) * oh * 4);
    const std::uint8_t* src = stored.data();
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            // Goes over the output and asks which stored pixel belongs there, so each output pixel
            // is written once. For orientation 6 a 4 x 3 picture becomes 3 x 4, and output (0, 0)
            // takes stored (0, 2), the start of the last row.
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = h - 1 - x; break;
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;
            default: break;
            }
            std::memcpy(&out[(std::size_t(y) * ow + x) * 4], src + (std::size_t(sy) * w + sx) * 4, 4);
        }
    }
    // Pixels move whole, so the alpha form stays what it was.
    return engine::Image(ow, oh, std::move(out), stored.premultiplied());
}

} // namespace platform
