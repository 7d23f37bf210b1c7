// Bitmap-font description files on any bytes.
#include "FuzzInput.h"
#include "engine/nodes/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto font = engine::BMFontConfiguration::parse(fuzzing::textOf(data, size));
    // Glyph and kerning lookups need a parsed font, so input that fails to parse ends here without
    // an error.
    if (font) {
        (void)font->glyph('A');
        (void)font->kerning('A', 'V');
    }
    return 0;
}
