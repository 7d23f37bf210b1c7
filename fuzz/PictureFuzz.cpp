// Pictures the player picks for the editor (PNG or JPEG with EXIF
// orientation) on any bytes, and the thumbnail the browser makes of them.
#include "FuzzInput.h"
#include "platform/picker/PictureReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int kThumbnailSide = 96;
    auto picture = platform::PictureReader::decode(data, size);
    if (picture) (void)platform::PictureReader::thumbnail(picture.value(), kThumbnailSide, kThumbnailSide);
    return 0;
}
