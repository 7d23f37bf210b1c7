// PNG and JPEG pictures on any bytes.
#include "FuzzInput.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)engine::Image::decode(data, size);
    return 0;
}
