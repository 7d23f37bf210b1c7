/*
 * Makes a button from separate normal and pressed pictures.
 */
#include "menus/moregames/AppStoreButton.h"

#include "menus/common/MenuArt.h"

AppStoreButtonRef AppStoreButton::buttonWithTarget(Callback callback)
{
    auto normal = MenuArt::fileSprite(kImage);
    auto selected = MenuArt::fileSprite(kRolloverImage);
    // A sprite whose picture failed to load may have no texture, so each is checked first.
    for (const auto& sprite : {normal, selected})
        if (sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return std::make_shared<AppStoreButton>(normal, selected, nullptr, std::move(callback));
}
