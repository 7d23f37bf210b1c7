/*
 * Turns the text of a bitmap font description into glyph, page and kerning tables, and answers
 * lookups in them. The parser reads one line at a time: the splitter cuts it into a tag and a key
 * map, the number reader converts single fields, and the tag decides which table is filled. Checks
 * that span several lines wait until the whole text is read, so pages, glyphs and the common line
 * may come in any order.
 */
#include "engine/nodes/BMFontConfiguration.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// Page ids run from 0 to one below this; a higher id makes the line an error.
constexpr int kMaxPages = 256;

// One line split into its tag and key=value pairs; values may be quoted.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Gives nothing only for an unterminated quote. A blank line yields an empty tag, which the parser
// passes over like any unknown one.
std::optional<Line> splitLine(const std::string& text)
{
    Line line;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') line.tag += text[i++];
    for (;;) {
        skipSpace();
        if (i >= n) break;
        std::string key;
        while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') key += text[i++];
        // A word without "=" is kept as a key with an empty value, which the number reader treats
        // like an absent field.
        if (i >= n || text[i] != '=') {
            line.values[key] = "";
            continue;
        }
        ++i;
        std::string value;
        if (i < n && text[i] == '"') {
            // Between quotes, blanks and "=" belong to the value, so face="Big Font" gives Big
            // Font. There is no escape for a quote inside.
            ++i;
            while (i < n && text[i] != '"') value += text[i++];
            if (i >= n) return std::nullopt;   // unterminated quote
            ++i;
        } else {
            while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') value += text[i++];
        }
        line.values[key] = value;
    }
    return line;
}

// A whole number, or nothing when the field is absent or not a number.
std::optional<long> integer(const Line& line, const char* key)
{
    auto it = line.values.find(key);
    if (it == line.values.end() || it->second.empty()) return std::nullopt;
    const char* s = it->second.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise reject a
    // good number.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // The number must fill the whole value: "12" passes, while "12px" stops at the "p" and counts
    // as no number.
    if (end == s || *end != 0 || errno == ERANGE) return std::nullopt;
    return v;
}

} // namespace

Result<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text)
{
    using R = Result<BMFontConfiguration>;
    BMFontConfiguration font;
    bool haveCommon = false;
    // Stays -1 when the common line gives no page count, which turns off the count check at the
    // end.
    long pageCount = -1;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    auto bad = [&](const std::string& why) { return R::fail("line " + std::to_string(lineNumber) + ": " + why); };
    while (std::getline(in, raw)) {
        ++lineNumber;
        auto line = splitLine(raw);
        if (!line) return bad("unterminated quote");
        if (line->tag == "info") {
            font.face = line->values["face"];
            // The sign is dropped: size=-32 gives 32. Without a readable size the font size stays
            // 0.
            if (auto size = integer(*line, "size")) font.fontSize = float(std::labs(*size));
        } else if (line->tag == "common") {
            auto lh = integer(*line, "lineHeight");
            if (!lh || *lh < 0) return bad("common needs lineHeight");
            font.lineHeight = float(*lh);
            // Unlike lineHeight, these fields are optional and fall back to 0.
            font.base = float(integer(*line, "base").value_or(0));
            font.scaleW = int(integer(*line, "scaleW").value_or(0));
            font.scaleH = int(integer(*line, "scaleH").value_or(0));
            if (auto p = integer(*line, "pages")) pageCount = *p;
            haveCommon = true;
        } else if (line->tag == "page") {
            auto id = integer(*line, "id");
            auto file = line->values.find("file");
            if (!id || *id < 0 || *id >= kMaxPages || file == line->values.end() || file->second.empty())
                return bad("page needs an id and a file");
            font.pages[int(*id)] = file->second;
        } else if (line->tag == "char") {
            auto id = integer(*line, "id");
            auto x = integer(*line, "x"), y = integer(*line, "y");
            auto w = integer(*line, "width"), h = integer(*line, "height");
            auto xo = integer(*line, "xoffset"), yo = integer(*line, "yoffset");
            auto adv = integer(*line, "xadvance");
            // Positions, offsets and the advance may be negative; the id and the glyph's size may
            // not.
            if (!id || !x || !y || !w || !h || !xo || !yo || !adv || *id < 0 || *w < 0 || *h < 0)
                return bad("malformed char");
            Glyph g;
            g.id = uint32_t(*id);
            g.rect = Rect(float(*x), float(*y), float(*w), float(*h));
            g.xOffset = float(*xo);
            g.yOffset = float(*yo);
            g.xAdvance = float(*adv);
            // A char without a page goes on page 0, which must then be listed like any other.
            g.page = int(integer(*line, "page").value_or(0));
            // A repeated id replaces the earlier glyph.
            font.glyphs[g.id] = g;
        } else if (line->tag == "kerning") {
            auto first = integer(*line, "first"), second = integer(*line, "second");
            auto amount = integer(*line, "amount");
            if (!first || !second || !amount || *first < 0 || *second < 0) return bad("malformed kerning");
            // The pair is packed into one key, first id in the upper 32 bits; kerning() must build
            // its key the same way.
            font.kernings[(uint64_t(*first) << 32) | uint64_t(*second)] = float(*amount);
        }
        // "chars", "kernings" and unknown tags carry nothing we need.
    }
    if (!haveCommon) return R::fail("no common line: not a bitmap font");
    if (font.pages.empty()) return R::fail("no pages");
    // Fewer pages than declared are accepted; with pages=1, listing ids 0 and 1 fails.
    if (pageCount >= 0 && long(font.pages.size()) > pageCount) return R::fail("more pages than the common line says");
    for (const auto& [id, g] : font.glyphs)
        if (!font.pages.count(g.page)) return R::fail("char " + std::to_string(id) + " on a missing page");
    return R::ok(std::move(font));
}

// Null for an unknown id. The pointer leads into this object's own table, so it must not outlive
// the entry.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t id) const
{
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const
{
    // Widened before the shift, since moving a 32-bit value by 32 is undefined. The order of the
    // pair matters: (65, 86) and (86, 65) are different entries.
    auto it = kernings.find((uint64_t(first) << 32) | second);
    return it == kernings.end() ? 0.0f : it->second;
}

} // namespace engine
