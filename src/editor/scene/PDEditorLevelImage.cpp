/*
 * Wraps an image's pixels in a texture-backed node, built through imageWithImage, that can be
 * drawn elsewhere or faded in.
 */
#include "editor/scene/PDEditorLevelImage.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/render/Texture.h"

PDEditorLevelImageRef PDEditorLevelImage::imageWithImage(const engine::Image& image, float contentScale)
{
    auto texture = engine::Texture::create(image, contentScale);
    auto sprite = std::make_shared<PDEditorLevelImage>(texture, engine::Director::shared().getWinSize());
    sprite->init();
    return sprite;
}

void PDEditorLevelImage::init()
{
    setVertexZ(0);
    setScale(1);
}

void PDEditorLevelImage::show()
{
    // Clearing earlier actions keeps a repeated call from running two fades at once; the fade
    // starts from the current opacity.
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowDelay), engine::EaseOut::create(engine::FadeTo::create(kShowSeconds, 255), 1.0f)}));
}
