/*
 * Shows a level's finished picture as a quad centred in the window, invisible until show fades it
 * in. The two factories differ in where the texture comes from, and both adjust the scale the
 * constructor chose. A node without a texture is allowed: it takes no content size from one and
 * draw returns early.
 */
#include "play/FinalImage.h"

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "play/PlayDevice.h"

namespace play {

FinalImageRef FinalImage::imageWithFile(const std::string& levelName, engine::Size window)
{
    auto texture = engine::TextureCache::shared().addMutableImage(levelName + "-final.png");
    auto image = std::make_shared<FinalImage>(texture, window);
    const PlayDevice& d = PlayDevice::current();
    if (!d.tablet && !d.retina) image->setScale(kPhoneLowResScale);
    return image;
}

FinalImageRef FinalImage::imageWithTexture(engine::TextureRef texture, engine::Size window)
{
    const PlayDevice& d = PlayDevice::current();
    // The width has to be read before the texture is moved into the image below. A null texture
    // counts as not narrow.
    bool narrow = texture && texture->pixelsWide() < kRetinaTabletWidth;
    auto image = std::make_shared<FinalImage>(std::move(texture), window);
    if (!d.tablet && !d.retina) image->setScale(kPhoneLowResScale);
    // On a tablet the constructor leaves the scale at 1, so a narrow picture ends at 2.
    if (d.tablet && d.retina && narrow) image->setScale(image->getScale() * 2);
    return image;
}

FinalImage::FinalImage(engine::TextureRef texture, engine::Size window) : m_texture(std::move(texture))
{
    if (m_texture) setContentSize(m_texture->contentSize());
    setAnchorPoint({0.5f, 0.5f});
    setPosition(window.width / 2, window.height / 2);
    setVertexZ(kDepth);
    setOpacity(0);
    setScale(PlayDevice::current().tablet ? 1.0f : kPhoneScale);
}

void FinalImage::show()
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowDelay),
         engine::EaseOut::create(engine::FadeTo::create(kFadeInTime, 255), 1.0f)}));
}

void FinalImage::draw(engine::Renderer& renderer, const engine::Mat4& modelView)
{
    unsigned a = displayedOpacity();
    if (!m_texture || a == 0) return;
    engine::Color3B c = displayedColor();
    engine::Color4B colour{static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                           static_cast<uint8_t>(c.b * a / 255), static_cast<uint8_t>(a)};
    engine::Size s = getContentSize();
    // Node y grows upward while v grows down the picture, so the bottom corners take v = 1 and the
    // top ones v = 0.
    engine::Quad q;
    q.bl = {{0, 0, 0}, colour, {0, 1}};
    q.br = {{s.width, 0, 0}, colour, {1, 1}};
    q.tl = {{0, s.height, 0}, colour, {0, 0}};
    q.tr = {{s.width, s.height, 0}, colour, {1, 0}};
    renderer.drawQuads(modelView, m_texture.get(), &q, 1, engine::kBlendPremultiplied);
}

} // namespace play
