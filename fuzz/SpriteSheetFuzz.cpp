// Sprite-sheet lists on any bytes, through the reader the game installs.
#include "FuzzInput.h"
#include "engine/render/SpriteSheet.h"
#include "platform/data/SpriteSheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = (platform::SpriteSheetReader::install(), true);
    (void)installed;
    (void)engine::SpriteSheet::parse(data, size);
    return 0;
}
