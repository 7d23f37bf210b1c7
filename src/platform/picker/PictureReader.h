// Reads a picture file the way a photo library hands it out: PNG or JPEG,
// turned upright by its EXIF orientation. Anything else (a film, a text, a
// damaged file) reads as "not an image". Runs on workers.
#pragma once

#include "engine/render/Image.h"
#include "platform/data/Result.h"

#include <cstddef>
#include <filesystem>

namespace platform {

class PictureReader final {
public:
    // Photos are a few megabytes; anything far larger is not one.
    static constexpr std::size_t kMaxFileBytes = 128u * 1024 * 1024;

    PictureReader() = delete;

    static Result<engine::Image> read(const std::filesystem::path& path);
    static Result<engine::Image> decode(const std::uint8_t* data, std::size_t size);
    // A copy that fits into maxWidth x maxHeight keeping its shape, each pixel
    // the mean of the ones it covers; never enlarged.
    static engine::Image thumbnail(const engine::Image& picture, int maxWidth, int maxHeight);
    // Whether the file starts like a PNG or a JPEG (cheap: reads 8 bytes).
    static bool looksLikePicture(const std::filesystem::path& path);
};

} // namespace platform
