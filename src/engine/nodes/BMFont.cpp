/*
 * Loads bitmap fonts, keeps them in a cache shared by the process, and turns UTF-8 text into
 * placed glyphs. load parses the configuration, fetches each page texture and stores the finished
 * font. layout decodes the text, breaks it into lines measured by lineWidth, then walks each line
 * again to place its quads. Measuring and placing are done in font pixels, and results are divided
 * by m_contentScale. The origin is the lower-left corner of the text block, with y going up.
 */
#include "engine/nodes/BMFont.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The mutex and the map are created on first use, so they are ready even when another static
// object needs them during start-up.
std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}
std::map<std::string, BMFontRef>& fontCache()
{
    static std::map<std::string, BMFontRef> c;
    return c;
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

} // namespace

std::u32string BMFont::decodeUtf8(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's top bits give the number of following bytes, or -1 for a byte that
        // cannot start a character. For C3 A9, C3 >> 5 is 6, so one byte follows; the mask 1F
        // leaves 3, and (3 << 6) | 29 gives E9, all in hex.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        // The last following byte must lie inside the text, so a sequence cut off at the end
        // counts as broken.
        bool ok = extra >= 0 && i + std::size_t(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            // A broken byte stands for itself as one unknown character.
            out.push_back(kReplacement);
            // Moves on by one byte only, so a valid character right after the broken byte is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

Result<BMFontRef> BMFont::load(const std::string& fntFile, FileUtils& files, TextureCache& textures)
{
    using R = Result<BMFontRef>;
    const float scale = files.contentScale();
    // The scale is part of the key because the font stores it and divides by it: the same file at
    // another scale is another entry.
    const std::string cacheKey = fntFile + "@" + std::to_string(scale);
    {
        // The lock is not held while files are read. Two threads may therefore load the same font
        // at once; the later one replaces the cache entry.
        std::lock_guard lock(cacheMutex());
        if (auto it = fontCache().find(cacheKey); it != fontCache().end()) return R::ok(it->second);
    }
    auto path = files.fullPathForFilename(fntFile);
    if (!path) return R::fail("missing font " + fntFile);
    auto bytes = files.readFile(*path);
    if (!bytes) return R::fail("cannot read font " + fntFile);
    auto config = BMFontConfiguration::parse(std::string(bytes->begin(), bytes->end()));
    if (!config) return R::fail(fntFile + ": " + config.error());
    // Page files sit beside the font file that was actually found.
    const std::string dir = FileUtils::directoryOf(fntFile);
    std::map<int, TextureRef> pages;
    for (const auto& [id, file] : config->pages) {
        TextureRef t = textures.addImage(dir + file);
        // One missing page fails the whole font. Failures are not cached, so the next call tries
        // again.
        if (!t) return R::fail(fntFile + ": cannot load page " + file);
        pages[id] = t;
    }
    BMFontRef font = create(std::move(*config), std::move(pages), scale);
    std::lock_guard lock(cacheMutex());
    fontCache()[cacheKey] = font;
    return R::ok(font);
}

void BMFont::purgeCachedFonts()
{
    std::lock_guard lock(cacheMutex());
    fontCache().clear();
}

BMFontRef BMFont::create(BMFontConfiguration configuration, std::map<int, TextureRef> pages, float contentScale)
{
    BMFontRef f(new BMFont);
    f->m_configuration = std::move(configuration);
    f->m_pages = std::move(pages);
    // Layout divides by this, so zero or a negative scale becomes 1.
    f->m_contentScale = contentScale > 0 ? contentScale : 1.0f;
    return f;
}

TextureRef BMFont::pageTexture(int page) const
{
    auto it = m_pages.find(page);
    return it == m_pages.end() ? nullptr : it->second;
}

// Width in font pixels. Characters without a glyph are skipped and leave `previous` alone, so
// kerning joins the glyphs on either side. The placing loop in layout follows the same pen rules,
// and the two must stay in step or alignment goes wrong.
float BMFont::lineWidth(const std::u32string& line) const
{
    float pen = 0, right = 0;
    char32_t previous = 0;
    for (char32_t c : line) {
        const auto* g = m_configuration.glyph(c);
        if (!g) continue;
        const float kern = previous ? m_configuration.kerning(previous, c) : 0;
        right = pen + kern + g->xOffset + g->rect.size.width;
        pen += g->xAdvance + kern;
        previous = c;
    }
    // The last glyph may reach past its advance: with advance 10, offset 1 and width 12, the pen
    // is at 10 but the edge at 13. After a trailing space the pen is usually the larger.
    return std::max(pen, right);
}

BMFont::Layout BMFont::layout(const std::string& utf8, float wrapWidth, TextAlignment alignment) const
{
    const std::u32string text = decodeUtf8(utf8);
    const float wrapPixels = wrapWidth * m_contentScale;

    // Break into lines: hard breaks first, then greedy word wrap.
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto wrapParagraph = [&](const std::u32string& p) {
        if (wrapPixels <= 0) {
            lines.push_back(p);
            return;
        }
        std::u32string line;
        std::size_t i = 0;
        while (i < p.size()) {
            std::size_t spaceEnd = i;
            while (spaceEnd < p.size() && isSpace(p[spaceEnd])) ++spaceEnd;
            std::size_t wordEnd = spaceEnd;
            while (wordEnd < p.size() && !isSpace(p[wordEnd])) ++wordEnd;
            const std::u32string spaces = p.substr(i, spaceEnd - i);
            const std::u32string word = p.substr(spaceEnd, wordEnd - spaceEnd);
            // An empty line takes any word, so one wider than the limit stays whole on its own
            // line. If each character advances 10 and has no overhang, "aa bb" measures 50 and
            // breaks at a limit of 40.
            if (!line.empty() && !word.empty() && lineWidth(line + spaces + word) > wrapPixels) {
                lines.push_back(line);
                line = word;   // the spaces at the break are dropped
            } else {
                line += spaces + word;
            }
            i = wordEnd;
        }
        // Also runs for an empty paragraph, so blank lines keep their height.
        lines.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            wrapParagraph(paragraph);
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph.push_back(c);
        }
    }
    // The text after the last newline, even if empty: "a\n" gives two lines, and empty text gives
    // one.
    wrapParagraph(paragraph);

    Layout out;
    const float lh = m_configuration.lineHeight;
    float widest = 0;
    for (const auto& line : lines) {
        const float w = lineWidth(line);
        out.lineWidths.push_back(w / m_contentScale);
        widest = std::max(widest, w);
    }
    const float factor = alignment == TextAlignment::Center ? 0.5f : alignment == TextAlignment::Right ? 1.0f : 0.0f;
    const float totalHeight = lh * float(lines.size());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Lines are stacked downwards from the top: with three lines of height 20, their tops are
        // at 60, 40 and 20.
        const float lineTop = totalHeight - float(li) * lh;
        // Stored widths are already divided by the scale, so they are multiplied back. Centred, a
        // line of 60 in a block of 100 starts at 20.
        float pen = (widest - out.lineWidths[li] * m_contentScale) * factor;
        char32_t previous = 0;
        for (char32_t c : lines[li]) {
            const auto* g = m_configuration.glyph(c);
            if (!g) continue;
            const float kern = previous ? m_configuration.kerning(previous, c) : 0;
            // A glyph without area, such as a space, gets no quad but still moves the pen.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                PlacedGlyph pg;
                pg.page = g->page;
                pg.textureRect = g->rect;
                const float left = pen + kern + g->xOffset;
                const float top = lineTop - g->yOffset;
                const float s = m_contentScale;
                // yOffset runs down from the line's top, and the quad starts at its lower edge:
                // top 60, offset 4, height 12 and scale 2 give y = 22. textureRect above stays
                // unscaled.
                pg.quad = Rect(left / s, (top - g->rect.size.height) / s, g->rect.size.width / s,
                               g->rect.size.height / s);
                out.glyphs.push_back(pg);
            }
            pen += g->xAdvance + kern;
            previous = c;
        }
    }
    // The width is that of the widest line, not wrapWidth.
    out.size = Size(widest / m_contentScale, totalHeight / m_contentScale);
    return out;
}

} // namespace engine
