/*
 * Shows a level's finished picture as a sprite centred in the window, transparent until show runs.
 * The constructor sets the base scale for tablet or phone, and the factories adjust it afterwards
 * for low-resolution phones and narrow pictures. Drawing is left to the sprite base.
 */
#include "play/game/FinalImage.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/TextureCache.h"
#include "play/puzzle/PlayDevice.h"

namespace play {

FinalImageRef FinalImage::imageWithFile(const std::string& levelName, engine::Size window)
{
    auto texture = engine::TextureCache::shared().addMutableImage(levelName + "-final.png");
    auto image = std::make_shared<FinalImage>(texture, window);
    const PlayDevice& d = PlayDevice::current();
    // Replaces the phone scale set by the constructor instead of multiplying it.
    if (!d.tablet && !d.retina) image->setScale(kPhoneLowResScale);
    return image;
}

FinalImageRef FinalImage::imageWithTexture(engine::TextureRef texture, engine::Size window)
{
    const PlayDevice& d = PlayDevice::current();
    // Must come before the move below, which gives the texture away.
    bool narrow = texture && texture->pixelsWide() < kRetinaTabletWidth;
    auto image = std::make_shared<FinalImage>(std::move(texture), window);
    if (!d.tablet && !d.retina) image->setScale(kPhoneLowResScale);
    if (d.tablet && d.retina && narrow) image->setScale(image->getScale() * 2);
    return image;
}

FinalImage::FinalImage(engine::TextureRef texture, engine::Size window)
{
    // A missing picture leaves an empty sprite: the level still plays.
    if (texture) initWithTexture(std::move(texture));
    setPosition(window.width / 2, window.height / 2);
    setVertexZ(kDepth);
    setOpacity(0);
    setScale(PlayDevice::current().tablet ? 1.0f : kPhoneScale);
}

void FinalImage::show()
{
    // The node already has to be in its start state, opacity 0, so that it stays unseen through
    // the delay and the fade begins from nothing.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowDelay),
         engine::EaseOut::create(engine::FadeTo::create(kFadeInTime, 255), 1.0f)}));
}

} // namespace play
