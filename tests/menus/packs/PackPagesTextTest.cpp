// The small texts of the pack pages built from the shipped bundle, on every
// device profile and in every language: the game-mode header stands on the
// switch's own picture, and the mode names and the card's lines stand on
// whole screen pixels (a text between pixels draws each stroke smeared over
// two, too faint to read at the phone's small sizes).
#include "fakes/NodeBoxes.h"
#include "fakes/ShippedBundle.h"

#include "engine/base/FileUtils.h"
#include "engine/nodes/BMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "frame/ui/PDUserInterfaceHelper.h"
#include "menus/packs/PDGameModeSwitchButton.h"
#include "menus/packs/PDGameModeSwitchButtonLabels.h"
#include "menus/packs/PDLevelpackCard.h"
#include "platform/data/Files.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace {

using Param = std::tuple<const char*, const char*>;  // profile, language

constexpr const char* kProfiles[] = {"tablet", "tablet-retina", "phone", "phone-retina", "phone-568"};
constexpr const char* kLanguages[] = {"en", "de", "fr", "es", "it", "ru", "pt"};
// Rounding of the float maths, in pixels.
constexpr float kPixelSlack = 0.01f;

using fakes::windowBox;

// Each profile and language pair runs every test with its own SetUp and TearDown, because the
// bundle, the level packs and the game state are global. The helpers below turn a label into the
// corner of its letters and measure how far that corner lies from the screen's pixel grid.
class PackPagesText : public ::testing::TestWithParam<Param> {
protected:
    // A failed assertion here keeps the test body from running, but TearDown still follows, so the
    // globals are put back either way.
    void SetUp() override
    {
        auto [profile, language] = GetParam();
        ASSERT_TRUE(fakes::useShippedBundle(profile, language));
        progress::GameData::initLevelPacks();
        progress::GameData::setGameState(progress::GameState::defaultGameState());
        ASSERT_FALSE(progress::GameData::getLevelPacks().empty());
        // The picture names depend on the device profile, so both files of each sheet go through
        // the converter after the profile has been chosen.
        for (const char* sheet : {"levelselect_modeswitch", "levelpack_elements", "hud_global"}) {
            auto plist = PDHelper::convertImageFilenameForCurrentDevice(std::string(sheet) + ".plist");
            auto texture = PDHelper::convertImageFilenameForCurrentDevice(std::string(sheet) + ".png");
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(plist, texture)) << sheet;
        }
    }
    // Undoes the global setup, so the next pair does not start with this one's packs or state.
    void TearDown() override
    {
        fakes::leaveShippedBundle();
        progress::GameData::setGameState(nullptr);
        progress::GameData::setLevelPacks({});
    }

    // Asked afresh on each call, since the scale belongs to the profile in use.
    static float pixelsPerPoint() { return engine::Director::shared().getContentScaleFactor(); }
    // How far a point lies from the nearest whole pixel, in pixels.
    static float offPixel(float points)
    {
        // The result lies between 0 and 0.5. At two pixels per point, 10.5 points make 21 pixels
        // and give 0, while 10.25 points make 20.5 and give 0.5.
        float pixels = points * pixelsPerPoint();
        return std::fabs(pixels - std::round(pixels));
    }
    static std::string where(const engine::LabelBMFont& label) { return "\"" + label.getString() + "\""; }
    // The corner of its letters: where the glyphs' pixels begin.
    static engine::Vec2 lettersCorner(const engine::Node& node)
    {
        // The cast to a reference throws for a node that is not a bitmap label, so callers must
        // pass labels.
        auto& label = dynamic_cast<const engine::LabelBMFont&>(node);
        return windowBox(label, BitmapLabelHelper::lettersBox(label)).origin;
    }
    static void expectOnWholePixels(const engine::Node& node)
    {
        // Measured in points; offPixel does the scaling to pixels.
        engine::Vec2 corner = lettersCorner(node);
        auto& label = dynamic_cast<const engine::LabelBMFont&>(node);
        EXPECT_LT(offPixel(corner.x), kPixelSlack) << where(label) << " x " << corner.x;
        EXPECT_LT(offPixel(corner.y), kPixelSlack) << where(label) << " y " << corner.y;
    }
};

} // namespace

TEST_P(PackPagesText, TheModeHeaderStandsOnTheSwitchsPicture)
{
    // The labels are not made children of the button, so the two boxes can be compared only in
    // window coordinates. That is why the button's anchor and position are both set to zero before
    // its box is read.
    auto labels = PDGameModeSwitchButtonLabels::create();
    auto button = PDGameModeSwitchButton::buttonWithTarget({});
    button->setAnchorPoint({0, 0});
    button->setPosition(0, 0);
    engine::Rect picture = windowBox(*button);
    ASSERT_GT(picture.size.width, 0);
    for (int tag : {PDGameModeSwitchButtonLabels::kHeaderTag, PDGameModeSwitchButtonLabels::kNormalTag,
                    PDGameModeSwitchButtonLabels::kAdvancedTag, PDGameModeSwitchButtonLabels::kProTag}) {
        auto label = labels->getChildByTag<engine::LabelBMFont>(tag);
        ASSERT_TRUE(label) << tag;
        // Measures the letters rather than the label's whole box. Letters that just touch the
        // picture's edge still pass.
        engine::Rect letters = windowBox(*label, BitmapLabelHelper::lettersBox(*label));
        EXPECT_GE(letters.minX(), picture.minX()) << where(*label);
        EXPECT_LE(letters.maxX(), picture.maxX()) << where(*label);
        EXPECT_GE(letters.minY(), picture.minY()) << where(*label);
        EXPECT_LE(letters.maxY(), picture.maxY()) << where(*label);
    }
}

TEST_P(PackPagesText, ModeNamesStandOnWholePixels)
{
    auto labels = PDGameModeSwitchButtonLabels::create();
    // The header is left out here; only the three mode names are held to the pixel grid.
    for (int tag : {PDGameModeSwitchButtonLabels::kNormalTag, PDGameModeSwitchButtonLabels::kAdvancedTag,
                    PDGameModeSwitchButtonLabels::kProTag}) {
        auto label = labels->getChildByTag<engine::LabelBMFont>(tag);
        ASSERT_TRUE(label);
        expectOnWholePixels(*label);
    }
}

TEST_P(PackPagesText, TheCardsLinesStandOnWholePixels)
{
    const auto& pack = *progress::GameData::getLevelPacks().front();
    auto card = PDLevelpackCard::cardForLevelpackData(pack, 0, true, false);
    engine::Size win = engine::Director::shared().getWinSize();
    // The letters are measured in the window, so the card's own position counts towards where they
    // land and must be set before the loop.
    card->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Counted so that the loop cannot pass by finding no labels: a title and four lines of two
    // labels each make 1 + 4 x 2 = 9.
    int checked = 0;
    for (const auto& child : card->getContentContainer()->getChildren()) {
        auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(child);
        if (!label) continue;
        expectOnWholePixels(*label);
        ++checked;
    }
    // The title, and the progress, stars, score and time lines with their figures.
    EXPECT_GE(checked, 9);
}

// Five profiles times seven languages make 35 runs of each test.
INSTANTIATE_TEST_SUITE_P(Everywhere, PackPagesText,
                         ::testing::Combine(::testing::ValuesIn(kProfiles), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "tablet-retina" with "de" becomes "tablet_retina_de".
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                             for (auto& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
