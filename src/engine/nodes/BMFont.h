// A bitmap font ready to draw: its configuration, its page textures and the
// text layout (line breaks, word wrap, alignment, kerning). Fonts are loaded
// once per file name and shared by every label that uses them.
#pragma once

#include "engine/nodes/BMFontConfiguration.h"
#include "engine/render/TextureCache.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class BMFont;
using BMFontRef = std::shared_ptr<BMFont>;

class BMFont final {
public:
    struct PlacedGlyph {
        int page = 0;
        Rect textureRect;   // page pixels, y down
        Rect quad;          // label points, origin bottom-left, y up
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> lineWidths;   // points
        Size size;                       // widest line x lines x line height
    };

    // The font of a ".fnt" file (found through the file lookup, retina
    // variant first) with its pages; cached by name and content scale.
    static Result<BMFontRef> load(const std::string& fntFile, FileUtils& files = FileUtils::shared(),
                                  TextureCache& textures = TextureCache::shared());
    static void purgeCachedFonts();
    // Pages given directly, for fonts that do not come from files.
    static BMFontRef create(BMFontConfiguration configuration, std::map<int, TextureRef> pages, float contentScale);

    const BMFontConfiguration& configuration() const { return m_configuration; }
    TextureRef pageTexture(int page) const;
    float contentScale() const { return m_contentScale; }
    float lineHeight() const { return m_configuration.lineHeight / m_contentScale; }

    // Lays out UTF-8 text: "\n" starts a line; with `wrapWidth` > 0 (points)
    // lines also break between words so none passes that width unless one
    // word alone does. Lines align inside the widest line. A line is as wide
    // as its pen advance, or to the last glyph's right edge when that sticks
    // out further.
    Layout layout(const std::string& utf8, float wrapWidth = 0, TextAlignment alignment = TextAlignment::Left) const;

    static std::u32string decodeUtf8(const std::string& text);

private:
    BMFont() = default;
    float lineWidth(const std::u32string& line) const;   // pixels

    BMFontConfiguration m_configuration;
    std::map<int, TextureRef> m_pages;
    float m_contentScale = 1.0f;
};

} // namespace engine
