/*
 * Wraps one sprite, stored as a child under a fixed tag, and passes colour and opacity changes on
 * to it. The sprite is looked up on each call, so a piece that has none ignores them. Dimming and
 * hiding drive the same opacity, so each stops the running actions before it starts its own fade.
 */
#include "play/puzzle/PlandrelPiece.h"

#include "engine/actions/ActionInterval.h"
#include "play/game/ChangeColorTo.h"
#include "play/puzzle/PlayDevice.h"

namespace play {

namespace {

constexpr float kPhoneSpriteScale = 0.5f;
constexpr float kColourTweenTime = 0.6f;
constexpr float kDimmTime = 0.5f;
constexpr uint8_t kDimmedOpacity = 127;
constexpr float kHideTime = 1.0f;
// Out of 255, so a hidden piece ends at about 4 percent opacity, not at 0.
constexpr uint8_t kHiddenOpacity = 10;

} // namespace

PlandrelPieceRef PlandrelPiece::pieceWithTexture(engine::TextureRef texture, const PDTextureArea& area, float size)
{
    auto piece = std::make_shared<PlandrelPiece>();
    auto sprite = CustomSprite::spriteWithTexture(std::move(texture), size, area);
    sprite->setScale(PlayDevice::current().tablet ? 1.0f : kPhoneSpriteScale);
    piece->addChild(sprite, 0, kSpriteTag);
    piece->m_loaded = true;
    return piece;
}

void PlandrelPiece::setColorTo(engine::Color3B colour)
{
    if (auto s = sprite()) s->setColor(colour);
}

void PlandrelPiece::setColorWithAnimationTo(engine::Color3B colour)
{
    if (auto s = sprite()) s->runAction(ChangeColorTo::actionWithDuration(kColourTweenTime, s->getColor(), colour));
}

void PlandrelPiece::dimmOut()
{
    if (auto s = sprite()) {
        // This also cuts off a colour tween in progress, which leaves the sprite at the colour
        // reached so far.
        s->stopAllActions();
        s->runAction(engine::FadeTo::create(kDimmTime, kDimmedOpacity));
    }
}

void PlandrelPiece::dimmIn()
{
    if (auto s = sprite()) {
        s->stopAllActions();
        s->runAction(engine::FadeTo::create(kDimmTime, 255));
    }
}

void PlandrelPiece::hide()
{
    if (auto s = sprite()) {
        s->stopAllActions();
        s->runAction(engine::FadeTo::create(kHideTime, kHiddenOpacity));
    }
}

} // namespace play
