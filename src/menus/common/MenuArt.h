// Pictures and buttons of the menu screens that never come back empty: a
// missing picture is logged and replaced by an empty sprite, so a screen
// with incomplete art still builds and answers touches.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "frame/ui/MenuButton.h"

#include <string>

class MenuArt final {
public:
    MenuArt() = delete;

    // An image file of the bundle (device name already applied by the caller).
    static engine::SpriteRef fileSprite(const std::string& file);
    // A frame of a loaded sprite sheet, named for this device (retina frame suffix forced).
    static engine::SpriteRef sheetSprite(const std::string& frameName);
    // Normal and pressed sprites of one picture, the pressed one with the rollover highlight.
    static MenuButtonRef fileButton(const std::string& file, engine::MenuItem::Callback callback,
                                    uint8_t highlight = MenuButton::kDefaultRolloverBrightness);
    static MenuButtonRef sheetButton(const std::string& frameName, engine::MenuItem::Callback callback,
                                     uint8_t highlight = MenuButton::kDefaultRolloverBrightness);
    // A label that is never null (an empty node stands in when the font is missing).
    static engine::LabelBMFontRef label(const std::string& font, const std::string& text,
                                        engine::Vec2 anchor = {0.5f, 0.5f});
};
