// The description of a bitmap font in the AngelCode text format (".fnt"):
// "info", "common", "page", "chars", "char", "kernings" and "kerning" lines of
// key=value pairs. All numbers are pixels of the font's page textures.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Result.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {

struct BMFontConfiguration final {
    struct Glyph {
        uint32_t id = 0;
        Rect rect;          // in its page, y down from the top
        float xOffset = 0;  // from the pen to the glyph's left edge
        float yOffset = 0;  // from the line's top to the glyph's top edge
        float xAdvance = 0;
        int page = 0;
    };

    std::string face;
    float fontSize = 0;
    float lineHeight = 0;
    float base = 0;
    int scaleW = 0;
    int scaleH = 0;
    std::map<int, std::string> pages;   // id -> file, relative to the .fnt
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, float> kernings;

    // An error for text that is not such a font (no "common" line, no pages,
    // malformed numbers, glyphs on pages that are not listed).
    static Result<BMFontConfiguration> parse(const std::string& text);

    const Glyph* glyph(uint32_t id) const;
    float kerning(uint32_t first, uint32_t second) const;
};

} // namespace engine
