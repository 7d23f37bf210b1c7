/*
 * Measures label text in window points and runs each fitting test in a world built for one device
 * profile and language. A test calls the set-up method first, which also picks the minimum text
 * size; tear-down then clears the shared art folders and fonts.
 */
#include "TextFit.h"

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/BMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "fakes/DeviceProfileSetup.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/DeviceProfile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace playtest {

engine::Rect letters(const engine::LabelBMFont& label) { return fakes::lettersBox(label); }

float points(const engine::LabelBMFont& label)
{
    const auto& font = label.font();
    if (!font) return 0;
    // Comparing drawn and laid-out height takes in the scale of every parent. A font of size 32 at
    // content scale 2, drawn at half height, gives 8 points.
    const float scale = windowBox(label).size.height / label.getContentSize().height;
    return font->configuration().fontSize / font->contentScale() * scale;
}

void TextFitTest::use(const char* profile, const char* language)
{
    // The old world must go first; plain assignment would build the new one before tearing the old
    // one down.
    m_world.reset();
    m_world = std::make_unique<GameWorld>(nullptr, profile);
    ASSERT_TRUE(fakes::useDeviceProfile(profile));
    fakes::useEditionArt();
    const bool tablet = platform::DeviceProfile::current().isTablet();
    LocalizationHelper::changeLanguageTo(language, false);
    m_minimum = tablet ? kTabletMinimum : kPhoneMinimum;
}

void TextFitTest::TearDown()
{
    m_world.reset();
    engine::FileUtils::shared().setEditionFolders({});
    engine::BMFont::purgeCachedFonts();
}

engine::Rect TextFitTest::window() const
{
    const engine::Size s = engine::Director::shared().getWinSize();
    return {0, 0, s.width, s.height};
}

} // namespace playtest
