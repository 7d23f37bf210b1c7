/*
 * Checks how a layout table and a set of bitmap fonts turn into placed, scaled labels on each
 * device profile. The layout tests write a small table into the bundle, look elements up by id,
 * and apply position, anchor, scale and maximum width to a label. The label tests use the same
 * helpers without a table: choosing the font, fitting to a width, aligning to pixels, wrapping and
 * filling sprites. The active profile and language are shared state, so a test selects them before
 * it creates or measures anything.
 */
#include "FrameFixture.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "frame/ui/PDUserInterfaceHelper.h"

#include <cmath>

namespace {

// Element 1001 is complete, 1006 lacks "scale", 1009 has a maximum width of 0.
constexpr const char* kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>Scenes</key><dict>
 <key>Cards</key><array>
  <dict><key>id</key><integer>1001</integer>
   <key>position</key><dict><key>x</key><real>120</real><key>y</key><real>-40</real></dict>
   <key>anchorPoint</key><dict><key>x</key><real>0</real><key>y</key><real>1</real></dict>
   <key>scale</key><dict><key>x</key><real>0.5</real><key>y</key><real>2</real></dict>
   <key>maxSize</key><dict><key>width</key><real>300</real></dict></dict>
  <dict><key>id</key><integer>1006</integer>
   <key>position</key><dict><key>x</key><real>10</real><key>y</key><real>20</real></dict>
   <key>anchorPoint</key><dict><key>x</key><real>0.25</real><key>y</key><real>0.75</real></dict></dict>
 </array>
 <key>More</key><array>
  <dict><key>id</key><integer>1009</integer>
   <key>position</key><dict><key>x</key><real>4</real><key>y</key><real>6</real></dict>
   <key>anchorPoint</key><dict><key>x</key><real>0.5</real><key>y</key><real>0.5</real></dict>
   <key>scale</key><dict><key>x</key><real>1</real><key>y</key><real>1</real></dict>
   <key>maxSize</key><dict><key>width</key><real>0</real></dict></dict>
 </array>
</dict></dict></plist>
)";

// 25 glyphs of the fixture font, wider than every limit below.
const std::string kLongText(25, 'A');

// Puts the table above in place for each test. A test that wants no table removes the file before
// its first lookup.
class LayoutTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        writeText(PDUserInterfaceHelper::kLayoutFileName, kLayout);
    }
    PDUserInterfaceHelper& ui() { return PDUserInterfaceHelper::sharedUIHelper(); }
};

} // namespace

// Ids are searched across scenes: 1001 sits under "Cards" and 1009 under "More". An element that
// exists but lacks a key reads as zero, so 1006 has scale (0, 0) and maximum width 0. This differs
// from an unknown id, which gets the usable defaults checked in the next tests.
TEST_F(LayoutTest, ElementsAreFoundInAnySceneAndMissingKeysReadAsZero)
{
    EXPECT_TRUE(ui().getElementWithID(1001));
    EXPECT_TRUE(ui().getElementWithID(1009));
    EXPECT_FALSE(ui().getElementWithID(1002));
    engine::Vec2 scale = ui().getScaleForObject(1006);
    EXPECT_EQ(scale.x, 0);
    EXPECT_EQ(scale.y, 0);
    EXPECT_EQ(ui().getMaximumWidthForLabel(1006), 0);
    EXPECT_FLOAT_EQ(ui().getScreenCoordinatesForObject(1001).x, 120);
    EXPECT_FLOAT_EQ(ui().getMaximumWidthForLabel(1001), 300);
}

TEST_F(LayoutTest, AnAbsentIdLeavesTheNodeAtTheDefaults)
{
    auto label = BitmapLabelHelper::createLabelWithFont("myriadpro_white_24.fnt", kLongText);
    ASSERT_TRUE(label);
    // A position other than the default shows that the node is really moved back to (0, 0) and not
    // just left alone.
    label->setPosition(50, 50);
    float width = label->boundingBox().size.width;
    PDHelper::applyTransformationsOnDisplayObject(*label, 4242);
    EXPECT_EQ(label->getPosition().x, 0);
    EXPECT_EQ(label->getPosition().y, 0);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1);
    // An unknown id brings no width limit, so even this long text keeps its natural width.
    EXPECT_FLOAT_EQ(label->boundingBox().size.width, width);
}

TEST_F(LayoutTest, NoFileGivesTheDefaults)
{
    // With the file gone, a known id behaves like an unknown one: anchor 0.5 and scale 1, not the
    // zeros of a missing key.
    std::filesystem::remove(bundle / PDUserInterfaceHelper::kLayoutFileName);
    EXPECT_FALSE(ui().getElementWithID(1001));
    EXPECT_FLOAT_EQ(ui().getAnchorPointForObject(1001).x, 0.5f);
    EXPECT_FLOAT_EQ(ui().getScaleForObject(1001).y, 1.0f);
}

// The table is written in tablet points, and both phone profiles halve it: position (120, -40)
// becomes (60, -20) and the width limit 300 becomes 150. The label must be fitted to the converted
// limit; using the raw 300 on a phone would leave it twice too wide.
TEST_F(LayoutTest, TransformationsUsePointsAndFitLabelsToTheConvertedWidth)
{
    struct Row {
        const char* profile;
        float x, y, maxWidth;
    };
    for (Row row : {Row{"tablet", 120, -40, 300}, Row{"phone", 60, -20, 150}, Row{"phone-568", 60, -20, 150}}) {
        useProfile(row.profile);
        // A hundred glyphs exceed the limit on every profile even at the table's x scale of 0.5,
        // so fitting has to take place.
        auto label = BitmapLabelHelper::createLabelWithFont("myriadpro_white_24.fnt", std::string(100, 'A'));
        ASSERT_TRUE(label);
        PDHelper::applyTransformationsOnDisplayObject(*label, 1001);
        EXPECT_FLOAT_EQ(label->getPositionX(), row.x) << row.profile;
        EXPECT_FLOAT_EQ(label->getPositionY(), row.y) << row.profile;
        EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 1.0f);
        EXPECT_NEAR(label->boundingBox().size.width, row.maxWidth, 0.01f) << row.profile;
        // Fitting shrinks both axes alike, replacing the table's uneven scale.
        EXPECT_FLOAT_EQ(label->getScaleX(), label->getScaleY());
        EXPECT_FLOAT_EQ(PDHelper::getMaximumWidthForLabel(1001), row.maxWidth);
        EXPECT_FLOAT_EQ(PDHelper::getScreenCoordinatesForObject(1001).x, row.x);
        // Anchors are fractions of the node's size, so they are the same on every profile.
        EXPECT_FLOAT_EQ(PDHelper::getAnchorPointForObject(1006).x, 0.25f);
    }
}

// The counterpart of the test above: "AB" is already narrower than 300, so no fitting happens and
// the uneven scale (0.5, 2) survives.
TEST_F(LayoutTest, ANarrowLabelKeepsTheTableScale)
{
    auto label = BitmapLabelHelper::createLabelWithFont("myriadpro_white_24.fnt", "AB");
    ASSERT_TRUE(label);
    PDHelper::applyTransformationsOnDisplayObject(*label, 1001);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 2.0f);
}

using LabelTest = FrameTest;

// Of the five profiles only "phone" swaps the 30-point font for the 15-point one; the tall phone
// and the retina devices keep it.
TEST_F(LabelTest, TheLargeWhiteFontShrinksOnlyOnAPhoneWithoutRetina)
{
    struct Row {
        const char* profile;
        const char* font;
    };
    for (Row row : {Row{"tablet", "myriadpro_white_30pts.fnt"}, Row{"tablet-retina", "myriadpro_white_30pts.fnt"},
                    Row{"phone", "myriadpro_white_15pts.fnt"}, Row{"phone-retina", "myriadpro_white_30pts.fnt"},
                    Row{"phone-568", "myriadpro_white_30pts.fnt"}}) {
        useProfile(row.profile);
        EXPECT_EQ(BitmapLabelHelper::fontForCurrentDevice("myriadpro_white_30pts.fnt"), row.font) << row.profile;
        auto label = BitmapLabelHelper::createLabelWithFont("myriadpro_white_30pts.fnt", "ABC");
        ASSERT_TRUE(label);
        // Both creation functions must make the same substitution as fontForCurrentDevice(), so
        // callers can pass the large font's name on any device.
        EXPECT_EQ(label->fntFile(), row.font);
        auto multiline = BitmapLabelHelper::createMultilineLabelWithFont("myriadpro_white_30pts.fnt",
                                                                         engine::TextAlignment::Center, 100, "ABC");
        ASSERT_TRUE(multiline);
        EXPECT_EQ(multiline->fntFile(), row.font);
        // Other fonts never change.
        EXPECT_EQ(BitmapLabelHelper::fontForCurrentDevice("myriadpro_white_24.fnt"), "myriadpro_white_24.fnt");
    }
}

TEST_F(LabelTest, LabelsGetTheDefaultAnchor)
{
    auto label = BitmapLabelHelper::createLabelWithFont("myriadpro_white_24.fnt", "ABC");
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);
    // The default anchor lies above the middle, at 0.64 of the height, so code that centres a
    // label by its position has to allow for it.
    EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0.64f);
    // An unknown font gives an empty result, which callers have to test before using the label.
    EXPECT_FALSE(BitmapLabelHelper::createLabelWithFont("no_such_font.fnt", "ABC"));
}

TEST_F(LabelTest, ResizingShrinksToTheWidthAndNeverEnlarges)
{
    auto label = BitmapLabelHelper::createLabelWithFont("myriadpro_white_24.fnt", kLongText);
    ASSERT_TRUE(label);
    float natural = label->boundingBox().size.width;
    // The limit of 100 used below only tests shrinking if the text is wider than that to begin
    // with.
    ASSERT_GT(natural, 100);
    BitmapLabelHelper::resizeLabel(*label, natural * 2);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    BitmapLabelHelper::resizeLabel(*label, 100);
    EXPECT_NEAR(label->boundingBox().size.width, 100, 0.01f);
    float once = label->getScale();
    // Fitting again compares the scaled width: nothing changes.
    BitmapLabelHelper::resizeLabel(*label, 100);
    EXPECT_FLOAT_EQ(label->getScale(), once);
}

TEST_F(LabelTest, APrescaledLabelIsFittedByItsScaledWidth)
{
    auto label = BitmapLabelHelper::createLabelWithFont("myriadpro_white_24.fnt", kLongText);
    ASSERT_TRUE(label);
    label->setScale(0.5f);
    float half = label->boundingBox().size.width;
    BitmapLabelHelper::resizeLabel(*label, half / 2);
    EXPECT_NEAR(label->boundingBox().size.width, half / 2, 0.01f);
    EXPECT_NEAR(label->getScale(), 0.25f, 1e-4f);
}

// The corner starts at 29 - 25.5 = 3.5 and 16 - 7.5 = 8.5. With one pixel per point these halves
// go up to (4, 9). On retina a pixel is half a point, so the corner already fits; with the parent
// at (0.25, 0.1) it lies at (3.75, 8.6) and moves to (4, 8.5).
TEST_F(LabelTest, AligningMovesTheLowerLeftCornerToTheNearestWholePixel)
{
    // A box 51 x 15 points centred at (29, 16), under a parent whose origin lands at `parent`.
    struct Row {
        const char* profile;
        engine::Vec2 parent;
        engine::Vec2 corner;  // where the lower-left corner should land on screen
    };
    for (Row row : {Row{"phone", {0, 0}, {4, 9}}, Row{"phone", {0, 0.5f}, {4, 9}}, Row{"phone", {0.25f, 0}, {4, 9}},
                    Row{"phone-retina", {0, 0}, {3.5f, 8.5f}}, Row{"phone-retina", {0.25f, 0.1f}, {4, 8.5f}},
                    Row{"tablet", {100, 200}, {104, 209}}}) {
        SCOPED_TRACE(std::string(row.profile) + " " + std::to_string(row.parent.x) + "," + std::to_string(row.parent.y));
        useProfile(row.profile);
        auto node = engine::Node::create();
        node->setContentSize({51, 15});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(29, 16);
        BitmapLabelHelper::alignToPixels(*node, row.parent);
        engine::Rect box = node->boundingBox();
        // The parent's origin is added back because the rounding applies to the place on screen,
        // not to the node's local position.
        EXPECT_NEAR(row.parent.x + box.minX(), row.corner.x, 1e-4f);
        EXPECT_NEAR(row.parent.y + box.minY(), row.corner.y, 1e-4f);
        // Never further than half a pixel from its place.
        float halfPixel = 0.5f / engine::Director::shared().getContentScaleFactor();
        // Half a pixel is 0.5 points on the phone and tablet rows and 0.25 on the retina rows. The
        // small tolerance covers float rounding.
        EXPECT_LE(std::fabs(node->getPositionX() - 29), halfPixel + 1e-4f);
        EXPECT_LE(std::fabs(node->getPositionY() - 16), halfPixel + 1e-4f);
        // Aligned once, it stays.
        engine::Vec2 at = node->getPosition();
        // Callers may align a node repeatedly, so a second pass must not let it creep by another
        // pixel.
        BitmapLabelHelper::alignToPixels(*node, row.parent);
        EXPECT_NEAR(node->getPositionX(), at.x, 1e-4f);
        EXPECT_NEAR(node->getPositionY(), at.y, 1e-4f);
    }
}

// For a sprite of 100 x 40 the label may be 84 wide, and its position is the sprite's centre, (50,
// 20). The text is long enough to need shrinking.
TEST_F(LabelTest, LabelsPlacedInSpritesFitEightyFourPercentOfTheBoxAtItsCentre)
{
    std::vector<engine::NodeRef> sprites;
    for (int i = 0; i < 2; ++i) {
        auto sprite = engine::Sprite::create();
        sprite->setContentSize({100, 40});
        sprites.push_back(sprite);
    }
    auto labels = BitmapLabelHelper::createLabelWithFont("myriadpro_white_24.fnt", kLongText,
                                                         BitmapLabelHelper::kDefaultAnchor, sprites);
    // The loop below indexes the result, so a wrong count has to stop the test here.
    ASSERT_EQ(labels.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(labels[i]->getParent(), sprites[i].get());
        EXPECT_NEAR(labels[i]->boundingBox().size.width, 84, 0.01f);
        EXPECT_FLOAT_EQ(labels[i]->getPositionX(), 50);
        EXPECT_FLOAT_EQ(labels[i]->getPositionY(), 20);
    }
    // Each sprite needs a label of its own, since a node has a single parent.
    EXPECT_NE(labels[0], labels[1]);
}

// The text has spaces to break at. Wrapping shows in the size: no wider than the limit of 40, yet
// taller than a single line.
TEST_F(LabelTest, MultilineLabelsWrapAtTheirWidth)
{
    auto label = BitmapLabelHelper::createMultilineLabelWithFont("myriadpro_white_24.fnt", engine::TextAlignment::Center,
                                                                 40, "AAAA AAAA AAAA");
    ASSERT_TRUE(label);
    EXPECT_LE(label->getContentSize().width, 40.0f);
    EXPECT_GT(label->getContentSize().height, 12.0f);  // more than one line of 12 points
}

TEST_F(LabelTest, FontTableAndAlertScalesByLanguage)
{
    EXPECT_EQ(PDGameFontsManager::getFontFilenameForLabel(1001), "myriadpro_plandrel_64.fnt");
    EXPECT_EQ(PDGameFontsManager::getFontFilenameForLabel(1019), "myriadpro_bold_brown_72.fnt");
    // An id without a font gives this text rather than an empty string, so callers cannot detect
    // the case by testing for emptiness.
    EXPECT_EQ(PDGameFontsManager::getFontFilenameForLabel(1003), "NO FONT FOUND!");
    // These modifiers take no language argument and follow the current one, so Russian has to be
    // set first. The false makes the switch without an analytics event.
    LocalizationHelper::changeLanguageTo("ru", false);
    EXPECT_FLOAT_EQ(PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(1), 0.8f);
    EXPECT_FLOAT_EQ(PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(3), 0.9f);
    EXPECT_FLOAT_EQ(PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(2), 1.0f);
}
