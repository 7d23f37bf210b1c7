/*
 * Makes a button whose normal and pressed looks are the same transparent picture, then scales it
 * to a wanted size.
 */
#include "menus/modes/GameModeCardButton.h"

#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

namespace {
constexpr const char* kPictureBase = "transparent";
constexpr const char* kTabletSuffix = "-hd";
} // namespace

std::string GameModeCardButton::pictureFile()
{
    return std::string(kPictureBase) + (PDHelper::currentDeviceIsiPad() ? kTabletSuffix : "") + ".png";
}

GameModeCardButtonRef GameModeCardButton::buttonWithTarget(Callback callback)
{
    const std::string file = pictureFile();
    return std::make_shared<GameModeCardButton>(MenuArt::fileSprite(file), MenuArt::fileSprite(file), nullptr,
                                                std::move(callback));
}

void GameModeCardButton::stretchTo(engine::Size size)
{
    const engine::Size own = getContentSize();
    // A missing picture leaves an empty button: nothing to stretch, nothing to press.
    if (own.width <= 0 || own.height <= 0) return;
    // The content size ignores scale, so a second call replaces the first instead of compounding
    // it: a 128 point wide picture stretched to 256 gets scale 2.
    setScaleX(size.width / own.width);
    setScaleY(size.height / own.height);
}
