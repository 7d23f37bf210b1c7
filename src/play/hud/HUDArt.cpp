#include "play/hud/HUDArt.h"

#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

namespace play {

bool HUDArt::tablet() { return PDHelper::currentDeviceIsiPad(); }

bool HUDArt::doubleDensity() { return PDHelper::isRetinaDisplay(); }

float HUDArt::centredX(float tabletX, float phoneX)
{
    return tablet() ? tabletX : PDHelper::getWidthForiPhoneWithShift(phoneX);
}

std::string HUDArt::font30()
{
    return tablet() || doubleDensity() ? "myriadpro_white_30pts.fnt" : "myriadpro_white_15pts.fnt";
}

engine::SpriteRef HUDArt::frame(const std::string& name)
{
    std::string device = PDHelper::convertImageFilenameForCurrentDevice(name, true);
    if (auto s = engine::Sprite::createWithSpriteFrameName(device)) return s;
    if (auto s = engine::Sprite::createWithSpriteFrameName(name)) return s;
    // Some pieces ship as loose pictures rather than in a sheet.
    if (auto s = engine::Sprite::create(PDHelper::convertImageFilenameForCurrentDevice(name))) return s;
    PDLog("no sprite frame %s", device.c_str());
    auto empty = engine::Sprite::create();
    empty->setPictureName(name);
    return empty;
}

engine::SpriteRef HUDArt::file(const std::string& name)
{
    std::string device = PDHelper::convertImageFilenameForCurrentDevice(name);
    if (auto s = engine::Sprite::create(device)) return s;
    PDLog("no picture %s", device.c_str());
    auto empty = engine::Sprite::create();
    empty->setPictureName(name);
    return empty;
}

void HUDArt::sharp(engine::Sprite& sprite)
{
    if (const auto& t = sprite.getTexture()) t->setAliasTexParameters();
}

void HUDArt::smooth(engine::Sprite& sprite)
{
    if (const auto& t = sprite.getTexture()) t->setFilter(engine::TextureFilter::Linear);
}

engine::LabelBMFontRef HUDArt::label(const std::string& text, const std::string& font, engine::Vec2 anchor)
{
    auto label = engine::LabelBMFont::create(text, font);
    if (!label) {
        label = std::make_shared<engine::LabelBMFont>();
        label->setString(text);
    }
    label->setAnchorPoint(anchor);
    return label;
}

} // namespace play
