/*
 * Picks the background picture for the screen, loads it and centres it in the window.
 */
#include "menus/trophies/TrophyBackground.h"

#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

namespace {
constexpr const char* kPictureBase = "trophies_background";
constexpr const char* kTallPhoneSuffix = "-hd5";
constexpr const char* kRetinaSuffix = "-hd";
constexpr const char* kExtension = ".jpg";
} // namespace

std::string TrophyBackground::pictureFile()
{
    // The tall phone is tested first, so its own picture wins even where the retina test would
    // also hold.
    const char* suffix = PDHelper::currentDeviceIsiPhone5() ? kTallPhoneSuffix
                         : PDHelper::isRetinaDisplay()      ? kRetinaSuffix
                                                            : "";
    return std::string(kPictureBase) + suffix + kExtension;
}

TrophyBackgroundRef TrophyBackground::background()
{
    auto sprite = std::make_shared<TrophyBackground>();
    const std::string file = pictureFile();
    // A failed load is only logged; the caller still gets a placed sprite, never null, with the
    // file name recorded.
    if (!sprite->initWithFile(file)) PDLog("no picture %s", file.c_str());
    sprite->setPictureName(file);
    const engine::Size w = engine::Director::shared().getWinSize();
    sprite->setPosition(w.width / 2, w.height / 2);
    return sprite;
}
