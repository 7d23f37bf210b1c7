// The EXIF orientation of a photo: cameras store the sensor's rows as they
// came and say in a tag how to turn them for display. Read from a JPEG's
// APP1 segment or a PNG's eXIf chunk; every offset is checked against the
// bytes, so a damaged file gives "as stored", never a bad read.
#pragma once

#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class ExifOrientation final {
public:
    // The tag's values: 1 as stored, 2 mirrored, 3 half turn, 4 flipped,
    // 5 transposed, 6 a quarter turn clockwise, 7 transversed, 8 a quarter
    // turn counter-clockwise.
    static constexpr int kAsStored = 1;
    static constexpr int kLast = 8;

    ExifOrientation() = delete;

    // 1 to 8; 1 when the file says nothing or something out of range.
    static int read(const std::uint8_t* data, std::size_t size);
    // The TIFF structure inside an EXIF block ("II"/"MM" header onwards).
    static int readTiff(const std::uint8_t* data, std::size_t size);
    // The picture turned for display.
    static engine::Image apply(const engine::Image& stored, int orientation);
};

} // namespace platform
