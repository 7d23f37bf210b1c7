// The shipped bundle as the engine sees it on each device: a phone finds its
// own sheets and fonts in the phone folder, and they show at half the
// tablet's size in points at both screen densities.
#include "engine/nodes/BMFont.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "platform/host/DeviceProfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kSheet = "hud_global.plist";
constexpr const char* kFrame = "hud_button_back";
constexpr const char* kFont = "myriadpro_white_24.fnt";
constexpr const char* kText = "Back to the menu";
// Sizes are drawn from whole tablet pixels, so a phone's may be off by half a pixel.
constexpr float kRounding = 0.5f;

struct Row {
    const char* profile;
    const char* sheetFile;   // what the lookup finds, under the bundle
    const char* fontFile;
    float shown;             // points per tablet pixel
};

const Row kRows[] = {
    {"tablet", "/hud_global.plist", "/myriadpro_white_24.fnt", 1.0f},
    {"tablet-retina", "/hud_global-hd.plist", "/myriadpro_white_24-hd.fnt", 1.0f},
    {"phone", "/phone/hud_global.plist", "/phone/myriadpro_white_24.fnt", 0.5f},
    {"phone-retina", "/phone/hud_global-hd.plist", "/phone/myriadpro_white_24-hd.fnt", 0.5f},
    {"phone-568", "/phone/hud_global-hd.plist", "/phone/myriadpro_white_24-hd.fnt", 0.5f},
};

struct Shown {
    std::string sheetPath, fontPath;
    engine::Size frame;      // points
    bool frameInsideTexture = false;
    float lineHeight = 0;    // points
    float textWidth = 0;     // points
};

// Sets the engine up as the game's start does for the profile, with empty caches.
Shown showOn(const std::string& profileName)
{
    Shown out;
    auto profile = platform::DeviceProfile::named(profileName);
    EXPECT_TRUE(profile) << profileName;
    if (!profile) return out;
    auto& files = engine::FileUtils::shared();
    files.setBundleRoot(PLANDREL_BUNDLE_DIR);
    files.setContentScale(profile->contentScale());
    files.setEditionFolders(profile->isTablet() ? std::vector<std::string>{} : std::vector<std::string>{"phone"});
    engine::TextureCache::shared().removeAllTextures();
    engine::BMFont::purgeCachedFonts();

    out.sheetPath = files.fullPathForFilename(kSheet).value_or("");
    out.fontPath = files.fullPathForFilename(kFont).value_or("");

    engine::SpriteFrameCache frames;
    auto added = frames.addSpriteFramesWithFile(kSheet);
    EXPECT_TRUE(added) << profileName << ": " << added.error();
    const std::string frameName = std::string(kFrame) + (files.isRetina() ? "-hd" : "") + ".png";
    if (auto frame = frames.spriteFrameByName(frameName)) {
        out.frame = frame->originalSize();
        const engine::Rect r = frame->rectInPixels();
        const engine::Size t = frame->texture()->contentSizeInPixels();
        out.frameInsideTexture = r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + r.size.width <= t.width &&
                                 r.origin.y + r.size.height <= t.height;
    } else {
        ADD_FAILURE() << profileName << ": no frame " << frameName;
    }

    auto font = engine::BMFont::load(kFont);
    EXPECT_TRUE(font) << profileName << ": " << font.error();
    if (font) {
        out.lineHeight = (*font)->lineHeight();
        out.textWidth = (*font)->layout(kText).size.width;
    }
    return out;
}

class PhoneEdition : public ::testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite() { s_tablet = showOn("tablet"); }
    static void TearDownTestSuite()
    {
        engine::FileUtils::shared().setEditionFolders({});
        engine::FileUtils::shared().setContentScale(1.0f);
        engine::TextureCache::shared().removeAllTextures();
        engine::BMFont::purgeCachedFonts();
    }
    static Shown s_tablet;
};

Shown PhoneEdition::s_tablet;

} // namespace

TEST_P(PhoneEdition, SheetsAndFontsComeFromTheEditionsFilesAtItsSize)
{
    const Row& row = GetParam();
    const Shown shown = showOn(row.profile);
    const std::string bundle = PLANDREL_BUNDLE_DIR;
    EXPECT_EQ(shown.sheetPath, bundle + row.sheetFile);
    EXPECT_EQ(shown.fontPath, bundle + row.fontFile);
    EXPECT_TRUE(shown.frameInsideTexture);

    ASSERT_GT(s_tablet.frame.width, 0);
    EXPECT_NEAR(shown.frame.width, s_tablet.frame.width * row.shown, kRounding);
    EXPECT_NEAR(shown.frame.height, s_tablet.frame.height * row.shown, kRounding);
    // Text is set at the edition's size too, within a pixel of the line and a
    // pixel a letter (glyph advances are rounded at each size).
    ASSERT_GT(s_tablet.lineHeight, 0);
    EXPECT_NEAR(shown.lineHeight, s_tablet.lineHeight * row.shown, 1.5f);
    EXPECT_NEAR(shown.textWidth, s_tablet.textWidth * row.shown, 0.5f * std::string(kText).size());
}

INSTANTIATE_TEST_SUITE_P(Devices, PhoneEdition, ::testing::ValuesIn(kRows),
                         [](const auto& info) {
                             std::string name = info.param.profile;
                             for (auto& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
