/*
 * Loads a fading element from a picture file and turns off smoothing on its texture, giving null
 * when loading fails.
 */
#include "frame/ui/UIElementSharp.h"

UIElementSharpRef UIElementSharp::create(const std::string& file)
{
    auto element = std::make_shared<UIElementSharp>();
    return element->initWithFile(file) ? element : nullptr;
}

bool UIElementSharp::initWithFile(const std::string& file)
{
    if (!Sprite::initWithFile(file)) return false;
    if (getTexture()) getTexture()->setAliasTexParameters();
    return true;
}
