/*
 * Builds picture menu items by turning names into sprites and handing them to the MenuItemSprite
 * constructor, which does the showing and swapping. The file path and the frame path both load the
 * normal sprite first and give up if it is null, before the other pictures are asked for.
 */
#include "engine/input/MenuItemImage.h"

#include "engine/nodes/Sprite.h"

namespace engine {

namespace {

// An empty name gives null without asking Sprite, which is how an optional picture is left out.
SpriteRef fromFile(const std::string& name) { return name.empty() ? nullptr : Sprite::create(name); }
SpriteRef fromFrame(const std::string& name)
{
    return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
}

} // namespace

MenuItemImage::MenuItemImage(NodeRef normal, NodeRef selected, NodeRef disabled, Callback callback)
    : MenuItemSprite(std::move(normal), std::move(selected), std::move(disabled), std::move(callback))
{
}

MenuItemImageRef MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                       const std::string& disabledFile, Callback callback)
{
    SpriteRef normal = fromFile(normalFile);
    if (!normal) return nullptr;
    return std::make_shared<MenuItemImage>(normal, fromFile(selectedFile), fromFile(disabledFile),
                                           std::move(callback));
}

// Lets a callback come third, with no disabled picture. The four arguments passed below select the
// other overload, so this does not call itself.
MenuItemImageRef MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                       Callback callback)
{
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImageRef MenuItemImage::createWithFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                                     const std::string& disabledFrame, Callback callback)
{
    SpriteRef normal = fromFrame(normalFrame);
    if (!normal) return nullptr;
    return std::make_shared<MenuItemImage>(normal, fromFrame(selectedFrame), fromFrame(disabledFrame),
                                           std::move(callback));
}

} // namespace engine
