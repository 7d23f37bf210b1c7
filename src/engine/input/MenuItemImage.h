// A menu item made from pictures: sprites for normal, pressed and disabled,
// from files or from loaded sprite frames.
#pragma once

#include "engine/input/MenuItemSprite.h"

#include <string>

namespace engine {

class MenuItemImage;
using MenuItemImageRef = std::shared_ptr<MenuItemImage>;

class MenuItemImage : public MenuItemSprite {
public:
    // Null when the normal picture cannot be had; a missing selected or
    // disabled picture (or an empty name) falls back to the normal one.
    static MenuItemImageRef create(const std::string& normalFile, const std::string& selectedFile,
                                   const std::string& disabledFile = "", Callback callback = {});
    static MenuItemImageRef create(const std::string& normalFile, const std::string& selectedFile,
                                   Callback callback);
    static MenuItemImageRef createWithFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                                 const std::string& disabledFrame = "", Callback callback = {});

    MenuItemImage(NodeRef normal, NodeRef selected, NodeRef disabled, Callback callback);
    std::string className() const override { return "MenuItemImage"; }
};

} // namespace engine
