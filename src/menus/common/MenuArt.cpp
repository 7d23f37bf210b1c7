#include "menus/common/MenuArt.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"


namespace {

engine::SpriteRef emptySprite(const std::string& name)
{
    auto sprite = engine::Sprite::create();
    sprite->setPictureName(name);
    return sprite;
}

} // namespace

engine::SpriteRef MenuArt::fileSprite(const std::string& file)
{
    if (auto sprite = engine::Sprite::create(file)) return sprite;
    PDLog("missing picture %s", file.c_str());
    return emptySprite(file);
}

engine::SpriteRef MenuArt::sheetSprite(const std::string& frameName)
{
    std::string name = PDHelper::convertImageFilenameForCurrentDevice(frameName, true);
    if (auto sprite = engine::Sprite::createWithSpriteFrameName(name)) return sprite;
    PDLog("missing sheet frame %s", name.c_str());
    return emptySprite(name);
}

MenuButtonRef MenuArt::fileButton(const std::string& file, engine::MenuItem::Callback callback, uint8_t highlight)
{
    auto normal = fileSprite(file);
    // A second sprite rather than the same one again, because the highlight is added to the
    // pressed state only.
    auto selected = fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected, false, highlight);
    return MenuButton::create(normal, selected, std::move(callback));
}

MenuButtonRef MenuArt::sheetButton(const std::string& frameName, engine::MenuItem::Callback callback, uint8_t highlight)
{
    auto normal = sheetSprite(frameName);
    auto selected = sheetSprite(frameName);
    // sheetSprite converts the name itself and so gets the plain one above; the highlight needs
    // the converted name to find the same frame.
    MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice(frameName, true),
                                                 *selected, true, highlight);
    return MenuButton::create(normal, selected, std::move(callback));
}

engine::LabelBMFontRef MenuArt::label(const std::string& font, const std::string& text, engine::Vec2 anchor)
{
    if (auto label = BitmapLabelHelper::createLabelWithFont(font, text, anchor)) return label;
    PDLog("missing font %s", font.c_str());
    auto label = std::make_shared<engine::LabelBMFont>();
    label->setString(text);
    label->setAnchorPoint(anchor);
    return label;
}
