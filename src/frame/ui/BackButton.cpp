/*
 * Builds the normal and pressed pictures of a labelled button from one sheet frame. makeSprites
 * first turns the image name into this device's frame name and makes two separate sprites of it.
 * The second is brightened, then both get the same text.
 */
#include "frame/ui/BackButton.h"

namespace {

// Tablet and phone side by side.
constexpr const char* kTabletFont = "myriadpro_white_24.fnt";
constexpr const char* kPhoneFont = "myriadpro_white_30pts.fnt";
constexpr float kTabletLabelWidth = 80.0f;
constexpr float kPhoneLabelWidth = 40.0f;
constexpr engine::Vec2 kTabletLabelPlace{0.36f, 0.62f};
constexpr engine::Vec2 kPhoneLabelPlace{0.39f, 0.61f};

engine::SpriteRef frameSprite(const std::string& frame)
{
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    // An empty sprite replaces a missing frame, so the label still has a parent to go on.
    if (!sprite) {
        PDLog("no sprite frame %s", frame.c_str());
        sprite = engine::Sprite::create();
    }
    if (sprite->getTexture()) sprite->getTexture()->setAliasTexParameters();
    return sprite;
}

void addLabel(engine::Sprite& sprite, const std::string& text)
{
    bool tablet = PDHelper::currentDeviceIsiPad();
    auto label = BitmapLabelHelper::createLabelWithFont(tablet ? kTabletFont : kPhoneFont, text);
    if (!label) return;
    BitmapLabelHelper::resizeLabel(*label, tablet ? kTabletLabelWidth : kPhoneLabelWidth);
    engine::Vec2 place = tablet ? kTabletLabelPlace : kPhoneLabelPlace;
    engine::Size size = sprite.getContentSize();
    // The place is a share of the picture's size: on a 100 by 50 tablet picture the label goes to
    // (36, 31).
    label->setPosition(place.x * size.width, place.y * size.height);
    sprite.addChild(label);
}

} // namespace

std::pair<engine::SpriteRef, engine::SpriteRef> BackButton::makeSprites(const std::string& image,
                                                                        const std::string& text)
{
    std::string frame = PDHelper::convertImageFilenameForCurrentDevice(image, true);
    auto normal = frameSprite(frame);
    auto selected = frameSprite(frame);
    // Goes in before the label, so the brightening copy does not lie over the text.
    MenuButton::createRolloverHighlightFromImage(frame, *selected, true, kDefaultRolloverBrightness);
    addLabel(*normal, text);
    addLabel(*selected, text);
    return {normal, selected};
}
