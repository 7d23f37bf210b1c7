/*
 * Finds pictures and fonts for the HUD by trying device-specific names and falling back to empty
 * nodes, so callers can use the results without null checks. It also measures the drawn letters of
 * labels, so that a large header can be kept clear of the line below it.
 */
#include "play/hud/HUDArt.h"

#include "frame/text/BitmapLabelHelper.h"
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
    // The device's frame name is tried first, then the plain frame name, then a loose file; the
    // log names only the first.
    std::string device = PDHelper::convertImageFilenameForCurrentDevice(name, true);
    if (auto s = engine::Sprite::createWithSpriteFrameName(device)) return s;
    if (auto s = engine::Sprite::createWithSpriteFrameName(name)) return s;
    // Some pieces ship as loose pictures rather than in a sheet.
    if (auto s = engine::Sprite::create(PDHelper::convertImageFilenameForCurrentDevice(name))) return s;
    PDLog("no sprite frame %s", device.c_str());
    auto empty = engine::Sprite::create();
    // The empty sprite still carries the requested name, so it can be told which picture it stands
    // for.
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
    // The filter belongs to the texture, so other sprites drawn from the same texture change with
    // this one; smooth() works the same way.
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
        // The label is built without a font, so its text can be read but font() is null, which
        // tallestLettersTop checks for.
        label = std::make_shared<engine::LabelBMFont>();
        label->setString(text);
    }
    label->setAnchorPoint(anchor);
    return label;
}

namespace {

// Letters that reach highest in the game's fonts.
constexpr const char* kTallestLetters = "ÉÅÖlk0";

} // namespace

float HUDArt::tallestLettersTop(const std::string& font, engine::Vec2 anchor, float y)
{
    auto probe = label(kTallestLetters, font, anchor);
    const engine::Rect box = BitmapLabelHelper::lettersBox(*probe);
    // Without a font or measurable letters there is no height to add, so the label's own y serves
    // as the top.
    if (!probe->font() || box.size.height <= 0) return y;
    // The letters' box is measured from the label's lower edge, so the anchor's share of the
    // height comes off: y 100, box top 40, height 44 and anchor 0.5 give 118.
    return y + box.maxY() - anchor.y * probe->getContentSize().height;
}

void HUDArt::raiseAbove(engine::Node& header, float top, float gap)
{
    auto text = dynamic_cast<engine::LabelBMFont*>(&header);
    if (!text) return;
    const engine::Rect own = BitmapLabelHelper::lettersBox(*text);
    if (own.size.height <= 0) return;
    // The lowest drawn point in the parent's coordinates, with the header's scale included: y 200,
    // scale 1, box bottom 4, anchor 0.5 and height 60 give 174.
    const float bottom =
        header.getPositionY() + header.getScaleY() * (own.minY() - header.getAnchorPoint().y * header.getContentSize().height);
    // Moves up by just the missing distance: with bottom 174, top 180 and gap 2 the header rises
    // by 8. One that is already clear stays put.
    if (bottom < top + gap) header.setPosition(header.getPositionX(), header.getPositionY() + top + gap - bottom);
}

} // namespace play
