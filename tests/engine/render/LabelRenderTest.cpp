// Bitmap-font labels drawn offscreen: glyphs land where the font's metrics
// and the measured width put them.
#include "SceneRenderFixture.h"

#include "engine/nodes/LabelBMFont.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace rendertest;

namespace {

// testfont.fnt, as the file says: line height 12; 'A' 6x8, x offset 1,
// advance 8; 'B' 4x8, advance 5; 'C' 5x8 on the second page, advance 6;
// all with y offset 2; kerning A->B -1.
constexpr int kLine = 12, kTopGap = 2, kGlyphH = 8;

struct Box {
    int x0, y0, x1, y1;   // half-open, window pixels from the bottom-left
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

} // namespace

class LabelRender : public SceneRender {};

TEST_F(LabelRender, GlyphsAppearWhereTheMeasuredWidthSays)
{
    auto label = LabelBMFont::create("AB", "testfont.fnt");
    ASSERT_TRUE(label);
    // Width: A's advance 8, kerning -1, B's advance 5.
    const float width = 8 - 1 + 5;
    EXPECT_EQ(label->getContentSize(), Size(width, kLine));
    // Centred on (100, 60): the box runs from 100 - 6 to 100 + 6.
    label->setPosition(100, 60);
    scene().addChild(label);
    const int left = 100 - int(width) / 2, bottom = 60 - kLine / 2;
    const int glyphTop = bottom + kLine - kTopGap, glyphBottom = glyphTop - kGlyphH;
    const Box a{left + 1, glyphBottom, left + 1 + 6, glyphTop};
    const Box b{left + 8 - 1, glyphBottom, left + 8 - 1 + 4, glyphTop};
    EXPECT_EQ(mismatches(render(), [&](int x, int y) { return a.contains(x, y) || b.contains(x, y); }), 0);
    // B's right edge is the measured width's right end less the unused advance.
    EXPECT_EQ(b.x1, left + int(width) - 1);
}

TEST_F(LabelRender, SecondPageGlyphsColourAndSetString)
{
    auto label = LabelBMFont::create("C", "testfont.fnt");
    ASSERT_TRUE(label);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(20, 20);
    label->setColor(Color3B{255, 0, 0});
    scene().addChild(label);
    Image img = render();
    EXPECT_EQ(pixelFromBottom(img, 22, 25), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelFromBottom(img, 22, 25 + 10).r, 0);
    label->setString("CC");
    EXPECT_EQ(label->getContentSize().width, 12);
    img = render();
    const Box c1{20, 22, 25, 30}, c2{26, 22, 31, 30};
    EXPECT_EQ(mismatches(img, [&](int x, int y) { return c1.contains(x, y) || c2.contains(x, y); }), 0);
}

TEST_F(LabelRender, WrappedLinesAlignInsideTheWidestLine)
{
    // "AB C" wrapped at 14: "AB" (12 wide) over "C" (6 wide), right-aligned.
    auto label = LabelBMFont::create("AB C", "testfont.fnt", 14, TextAlignment::Right);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(12, 2 * kLine));
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(40, 40);
    scene().addChild(label);
    const int firstTop = 40 + 2 * kLine - kTopGap, secondTop = 40 + kLine - kTopGap;
    const Box a{41, firstTop - kGlyphH, 47, firstTop};
    const Box b{47, firstTop - kGlyphH, 51, firstTop};
    const Box c{40 + 12 - 6, secondTop - kGlyphH, 40 + 12 - 6 + 5, secondTop};
    EXPECT_EQ(mismatches(render(), [&](int x, int y) { return a.contains(x, y) || b.contains(x, y) || c.contains(x, y); }),
              0);
    // The dump gives each line's box, top line first, as wide as the line's measure.
    nlohmann::json state;
    label->dumpState(state);
    EXPECT_EQ(state["lines"], nlohmann::json({{0, kLine, 12, 2 * kLine}, {12 - 6, 0, 12, kLine}}));
    label->setString("AB");
    state = nlohmann::json::object();
    label->dumpState(state);
    EXPECT_FALSE(state.contains("lines")) << "one line is the label's own box";
}

TEST_F(LabelRender, MissingFontGivesNoLabel)
{
    EXPECT_EQ(LabelBMFont::create("x", "nofont.fnt"), nullptr);
}
