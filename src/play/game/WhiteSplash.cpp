/*
 * Builds a sprite that covers the window and stays transparent until blink() fades it quickly in
 * and slowly out.
 */
#include "play/game/WhiteSplash.h"

#include "engine/actions/ActionInterval.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "play/puzzle/PlayDevice.h"

namespace play {

namespace {

constexpr int kFallbackSide = 4;

engine::TextureRef plainWhite()
{
    // Made on first use and then shared by later splashes that lack the picture; its small size
    // doesn't matter, since it is stretched.
    static engine::TextureRef white = [] {
        engine::Image img(kFallbackSide, kFallbackSide);
        for (int y = 0; y < kFallbackSide; ++y)
            for (int x = 0; x < kFallbackSide; ++x) img.setPixelAt(x, y, {255, 255, 255, 255});
        return engine::Texture::create(std::move(img));
    }();
    return white;
}

} // namespace

WhiteSplashRef WhiteSplash::splash(engine::Size window)
{
    auto s = std::make_shared<WhiteSplash>();
    auto texture = engine::TextureCache::shared().addImage(PlayDevice::imageNameForDevice(kPicture));
    if (!texture) texture = plainWhite();
    s->initWithTexture(texture);
    engine::Size picture = s->getContentSize();
    // An empty picture would divide by zero, so it keeps its scale. Otherwise each axis is fitted
    // alone: a 512-wide picture in a 1024-wide window gets x scale 2.
    if (picture.width > 0 && picture.height > 0) {
        s->setScaleX(window.width / picture.width);
        s->setScaleY(window.height / picture.height);
    }
    s->setPosition(window.width / 2, window.height / 2);
    s->setOpacity(0);
    return s;
}

void WhiteSplash::blink()
{
    // Calling again during a flash restarts it, instead of letting two fades work on the same
    // opacity.
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::FadeTo::create(kFadeInTime, 255), engine::FadeTo::create(kFadeOutTime, 0)}));
}

} // namespace play
