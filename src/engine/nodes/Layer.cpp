/*
 * Keeps a layer's registration with the touch dispatcher in step with its settings and its time on
 * the stage. Settings changed while it is off the stage are only stored, and entering applies
 * them.
 */
#include "engine/nodes/Layer.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

LayerRef Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer()
{
    // The position places the lower left corner, while scale and rotation still work about the
    // centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
}

void Layer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterFromTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode)
{
    m_touchMode = mode;
    reregister();
}

void Layer::setTouchPriority(int priority)
{
    m_touchPriority = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool swallows)
{
    m_swallowsTouches = swallows;
    reregister();
}

void Layer::reregister()
{
    if (!m_touchEnabled || !isRunning()) return;
    // The dispatcher gets mode, priority and swallowing only at registration, so a change needs a
    // fresh one.
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher& d = Director::shared().getTouchDispatcher();
    if (m_touchMode == TouchMode::OneByOne)
        d.addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    else
        d.addStandardDelegate(this, m_touchPriority);
}

void Layer::unregisterFromTouchDispatcher() { Director::shared().getTouchDispatcher().removeDelegate(this); }

void Layer::onEnter()
{
    // Comes before the base call, so this layer registers ahead of its children.
    if (m_touchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit()
{
    if (m_touchEnabled) unregisterFromTouchDispatcher();
    Node::onExit();
}

} // namespace engine
