// Bitmap-font files and the text layout.
#include "TestData.h"

#include "engine/nodes/BMFont.h"

#include <fstream>
#include <sstream>

using namespace engine;

namespace {

// A file that cannot be opened yields empty text, which the parser rejects, so a missing fixture
// shows up as a parse error.
std::string readText(const std::string& name)
{
    std::ifstream in(rendertest::dataDir() + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixture font's numbers, as written in testfont.fnt.
constexpr float kLineHeight = 12;
// Advances move the pen from one glyph to the next; kerning is added between a pair, so the
// negative value pulls B closer to A.
constexpr float kAdvanceA = 8, kAdvanceB = 5, kAdvanceC = 6, kAdvanceSpace = 4, kKernAB = -1;
constexpr float kOffsetXA = 1, kWidthA = 6, kWidthB = 4, kOffsetY = 2, kGlyphHeight = 8;

// The scale is the number of font pixels per point: at 2, the measurements in the layout are half
// of those in the file.
BMFontRef fixtureFont(float scale = 1)
{
    auto config = BMFontConfiguration::parse(readText("testfont.fnt"));
    EXPECT_TRUE(config) << config.error();
    return BMFont::create(*config, {}, scale);
}

} // namespace

TEST(BMFontConfiguration, ReadsTheFixtureFont)
{
    auto font = BMFontConfiguration::parse(readText("testfont.fnt"));
    ASSERT_TRUE(font) << font.error();
    EXPECT_EQ(font->face, "Test Sans");
    EXPECT_EQ(font->lineHeight, kLineHeight);
    EXPECT_EQ(font->base, 10);
    EXPECT_EQ(font->pages.size(), 2u);
    EXPECT_EQ(font->pages.at(1), "testfont_1.png");
    ASSERT_TRUE(font->glyph('B'));
    EXPECT_EQ(font->glyph('B')->rect, Rect(8, 0, 4, 8));
    // The glyph names the page its picture is on, so one font can draw from several textures.
    EXPECT_EQ(font->glyph('C')->page, 1);
    EXPECT_EQ(font->kerning('A', 'B'), kKernAB);
    // Kerning depends on the order of the pair, and a pair that is not listed counts as 0.
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(font->glyph('Z'), nullptr);
}

TEST(BMFontConfiguration, BadFilesGiveErrors)
{
    const std::string common = "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    // Proves first that the shared pieces parse when completed properly, so a rejection below
    // comes from what that case omits or changes.
    ASSERT_TRUE(BMFontConfiguration::parse(common + page + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"));
    const std::string cases[] = {
        "",
        "just some text",
        page,                                                       // no common line
        common,                                                     // no pages
        common + "page id=0 file=\"unterminated\n",
        common + page + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 page=0\n",   // no xadvance
        common + page + "char id=65 x=zero y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
        common + page + "char id=65 x=0 y=0 width=-3 height=1 xoffset=0 yoffset=0 xadvance=1\n",
        common + page + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=3\n",
        common + page + "kerning first=65 second=x amount=1\n",
        common + page + "page id=1 file=\"q.png\"\n",                // more pages than declared
    };
    for (const auto& c : cases) EXPECT_FALSE(BMFontConfiguration::parse(c)) << c;
}

TEST(BMFontLayout, GlyphsSitWhereTheMetricsSay)
{
    auto font = fixtureFont();
    auto layout = font->layout("AB");
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // Pen 0: A at its x offset; its top is the line top less the y offset.
    EXPECT_EQ(layout.glyphs[0].quad, Rect(kOffsetXA, kLineHeight - kOffsetY - kGlyphHeight, kWidthA, kGlyphHeight));
    // B after A's advance, pulled back by the kerning pair.
    EXPECT_EQ(layout.glyphs[1].quad.origin.x, kAdvanceA + kKernAB);
    EXPECT_EQ(layout.size, Size(kAdvanceA + kKernAB + kAdvanceB, kLineHeight));
}

TEST(BMFontLayout, MeasuredWidthCoversALastGlyphWiderThanItsAdvance)
{
    BMFontConfiguration config = *BMFontConfiguration::parse(
        "common lineHeight=10 base=8 pages=1\npage id=0 file=\"p.png\"\n"
        "char id=87 x=0 y=0 width=9 height=8 xoffset=1 yoffset=0 xadvance=7 page=0\n");
    auto font = BMFont::create(config, {}, 1);
    // The width is the larger of the pen's end and the last glyph's right edge. For two letters
    // the pen ends at 14 but the glyph reaches 17.
    EXPECT_EQ(font->layout("W").size.width, 10);      // 1 + 9 sticks out past 7
    EXPECT_EQ(font->layout("WW").size.width, 17);     // 7 + 1 + 9
}

TEST(BMFontLayout, HardBreaksStackLinesDownward)
{
    auto font = fixtureFont();
    auto layout = font->layout("A\nA\nA");
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.size.height, 3 * kLineHeight);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout.glyphs[i].quad.maxY(), (3 - i) * kLineHeight - kOffsetY) << i;
}

struct WrapCase {
    const char* text;
    // The wrap limit; 0 means that only hard breaks split the text.
    float width;
    TextAlignment alignment;
    // The space at a wrap counts for neither line: "AB AB" at 20 gives two lines of 12.
    std::vector<float> lineWidths;
    std::vector<float> firstGlyphX;   // left edge of each line's first glyph
};

TEST(BMFontLayout, WordWrapAndAlignmentTable)
{
    auto font = fixtureFont();
    // "AB" = 12 wide, "AB AB" = 12 + 4 + 8 - 1 + 5 = 28; "C" = 6.
    const float ab = kAdvanceA + kKernAB + kAdvanceB;
    const float abab = ab + kAdvanceSpace + ab;
    // Lines are aligned within the widest line, not within the wrap limit. For "AB C" at 14, right
    // alignment puts C at 12 - 6 = 6, where the limit would give 8. Centring puts it at 3.
    const WrapCase cases[] = {
        {"AB AB", 0, TextAlignment::Left, {abab}, {kOffsetXA}},
        {"AB AB", 40, TextAlignment::Left, {abab}, {kOffsetXA}},
        {"AB AB", 20, TextAlignment::Left, {ab, ab}, {kOffsetXA, kOffsetXA}},
        {"AB C", 14, TextAlignment::Center, {ab, kAdvanceC}, {kOffsetXA, (ab - kAdvanceC) / 2}},
        {"AB C", 14, TextAlignment::Right, {ab, kAdvanceC}, {kOffsetXA, ab - kAdvanceC}},
        {"ABABAB", 5, TextAlignment::Left, {3 * ab}, {kOffsetXA}},   // one word longer than the width stays whole
        {"C\nAB AB", 20, TextAlignment::Right, {kAdvanceC, ab, ab}, {ab - kAdvanceC, kOffsetXA, kOffsetXA}},
    };
    for (const auto& c : cases) {
        auto layout = font->layout(c.text, c.width, c.alignment);
        // Exact comparison works here because the metrics are small whole numbers.
        EXPECT_EQ(layout.lineWidths, c.lineWidths) << c.text << " @" << c.width;
        // The loop below uses one index for both lists, so a wrong number of lines has to stop the
        // test here.
        ASSERT_EQ(layout.lineWidths.size(), c.firstGlyphX.size()) << c.text;
        // First glyph of each line: glyphs are in reading order, lines top down.
        std::size_t g = 0;
        for (std::size_t line = 0; line < c.firstGlyphX.size(); ++line) {
            // The last line rests on 0 and earlier ones are stacked above it: three lines have
            // their bottoms at 24, 12 and 0. The loops around the checks use this to pass glyphs
            // of higher lines, then the rest of the current one.
            const float lineBottom = (c.firstGlyphX.size() - 1 - line) * kLineHeight;
            while (g < layout.glyphs.size() && layout.glyphs[g].quad.minY() >= lineBottom + kLineHeight) ++g;
            // Guards the index: a line without glyphs at the end would otherwise read past the
            // list.
            ASSERT_LT(g, layout.glyphs.size()) << c.text;
            EXPECT_FLOAT_EQ(layout.glyphs[g].quad.minX(), c.firstGlyphX[line]) << c.text << " line " << line;
            while (g < layout.glyphs.size() && layout.glyphs[g].quad.minY() >= lineBottom) ++g;
        }
    }
}

TEST(BMFontLayout, RetinaFontMetricsAreHalvedIntoPoints)
{
    auto font = fixtureFont(2);
    auto layout = font->layout("AB");
    // 12 x 12 pixels at two pixels per point give a size of 6 x 6 points.
    EXPECT_EQ(layout.size, Size((kAdvanceA + kKernAB + kAdvanceB) / 2, kLineHeight / 2));
    EXPECT_EQ(layout.glyphs[0].quad.size, Size(kWidthA / 2, kGlyphHeight / 2));
    EXPECT_EQ(layout.glyphs[0].textureRect.size, Size(kWidthA, kGlyphHeight));   // texture rect stays in pixels
}

TEST(BMFontLayout, Utf8DecodingSurvivesBrokenBytes)
{
    // Two bytes join into one character: the low bits of the first are shifted up by 6 and the
    // second fills in below, 3 * 64 + 41 = 233, or 0xE9.
    EXPECT_EQ(BMFont::decodeUtf8("A\xc3\xa9"), (std::u32string{U'A', 0xE9}));
    EXPECT_EQ(BMFont::decodeUtf8("\xe2\x82\xac"), std::u32string{0x20AC});
    EXPECT_EQ(BMFont::decodeUtf8("\xc3").size(), 1u);        // truncated sequence
    // The literal is split because A is a hex digit and would be read as part of the escape. The
    // bad byte becomes the replacement character and decoding goes on with the next byte.
    EXPECT_EQ(BMFont::decodeUtf8("\xff" "A"), (std::u32string{0xFFFD, U'A'}));
    auto font = fixtureFont();
    // Both broken bytes decode to characters that the fixture font lacks, so A is the one glyph
    // left.
    EXPECT_EQ(font->layout("A\xff\xc3").glyphs.size(), 1u);   // unknown characters draw nothing
}
