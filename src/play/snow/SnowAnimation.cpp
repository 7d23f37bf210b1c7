/*
 * Owns the emitters and, as child nodes, the living flakes. Each update first moves the flakes and
 * removes the dead, then asks every emitter for a birth point and adds a flake there. Updates are
 * scheduled on entering the scene and stopped on leaving it, so the snow stands still while off
 * stage.
 */
#include "play/snow/SnowAnimation.h"

#include "engine/base/Director.h"
#include "play/snow/SnowEffect.h"
#include "play/snow/SnowParticle.h"

namespace play {

SnowAnimationRef SnowAnimation::create()
{
    auto snow = std::make_shared<SnowAnimation>();
    snow->init();
    return snow;
}

bool SnowAnimation::snowsOnBackground(const std::string& backgroundName)
{
    return SnowEffect::fallsOnBackground(backgroundName);
}

void SnowAnimation::install()
{
    SnowEffect::setMaker([] { return engine::NodeRef(create()); });
}

void SnowAnimation::init()
{
    engine::Size win = engine::Director::shared().getWinSize();
    // The strips and the middle tile the window without overlap: 1024 wide gives strips of 153.6
    // and a middle of 716.8.
    const float strip = kStripShare * win.width;
    m_emitters = {
        ParticleEmitter::emitterWithZone({0, 0, strip, win.height}, kStripDelay),
        ParticleEmitter::emitterWithZone({win.width - strip, 0, strip, win.height}, kStripDelay),
        ParticleEmitter::emitterWithZone({strip, 0, win.width - 2 * strip, win.height}, kMiddleDelay),
    };
}

void SnowAnimation::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void SnowAnimation::onExit()
{
    Node::onExit();
    unscheduleUpdate();
}

void SnowAnimation::update(float dt)
{
    // Plain pointers are enough here: the child list owns each flake until removeChild.
    std::vector<const engine::Node*> dead;
    for (const auto& child : getChildren()) {
        auto* flake = dynamic_cast<SnowParticle*>(child.get());
        if (!flake) continue;
        flake->move(dt);
        if (flake->isDead()) dead.push_back(flake);
    }
    // Removed after the pass so the loop never walks a changing list.
    for (const auto* flake : dead) removeChild(flake, true);
    // Last, so a newborn flake stays transparent at its birth point until its first move in the
    // next update.
    emitParticles(dt);
}

void SnowAnimation::emitParticles(float dt)
{
    for (const auto& emitter : m_emitters) {
        engine::Vec2 point = emitter->update(dt);
        if (point.x == 0 && point.y == 0) continue;
        auto flake = SnowParticle::particle();
        flake->setInitialPosition(point);
        addChild(flake);
    }
}

} // namespace play
