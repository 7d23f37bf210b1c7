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
#include <sstream>
#include <vector>

namespace playtest {

engine::Rect windowBox(const engine::Node& node, engine::Rect local)
{
    const engine::Vec2 a = node.convertToWorldSpace(local.origin);
    const engine::Vec2 b = node.convertToWorldSpace({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

engine::Rect windowBox(const engine::Node& node)
{
    const engine::Size s = node.getContentSize();
    return windowBox(node, engine::Rect{0, 0, s.width, s.height});
}

engine::Rect letters(const engine::LabelBMFont& label) { return windowBox(label, BitmapLabelHelper::lettersBox(label)); }

bool inside(const engine::Rect& inner, const engine::Rect& outer)
{
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

std::string describe(const engine::Rect& r)
{
    std::ostringstream s;
    s << "[" << r.minX() << ", " << r.minY() << " - " << r.maxX() << ", " << r.maxY() << "]";
    return s.str();
}

float points(const engine::LabelBMFont& label)
{
    const auto& font = label.font();
    if (!font) return 0;
    const float scale = windowBox(label).size.height / label.getContentSize().height;
    return font->configuration().fontSize / font->contentScale() * scale;
}

void TextFitTest::use(const char* profile, const char* language)
{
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
