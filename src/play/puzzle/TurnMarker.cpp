/*
 * Keeps two flags apart: whether the hint is meant to be seen, and whether the handle still
 * follows the angle. Showing sets both at once; hiding clears the first at once and the second
 * through a tagged delayed action. The handle is an empty child node whose position alone holds
 * the geometry.
 */
#include "play/puzzle/TurnMarker.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "play/puzzle/PlayDevice.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace play {

namespace {

constexpr int kHideActionTag = 3021;

} // namespace

TurnMarkerRef TurnMarker::marker()
{
    return std::make_shared<TurnMarker>();
}

TurnMarker::TurnMarker()
{
    addChild(engine::Node::create(), 0, kMarkerTag);
}

engine::Vec2 TurnMarker::getHintPosition() const
{
    engine::Vec2 m = markerNode() ? markerNode()->getPosition() : engine::Vec2{};
    // Flips y about the marker's own height: at 384 in a 768 high window, a handle 300 up gives
    // 384 - 300 = 84 from the top.
    return {getPositionX() + m.x, getPositionY() - m.y};
}

void TurnMarker::show()
{
    // A hide still pending would clear the fully shown flag later and freeze the handle.
    stopActionByTag(kHideActionTag);
    m_isCurrentlyVisible = true;
    m_fullyShown = true;
}

void TurnMarker::hide()
{
    m_isCurrentlyVisible = false;
    std::weak_ptr<Node> weak = weak_from_this();
    auto done = engine::Sequence::create({engine::DelayTime::create(kHideFadeTime), engine::CallFunc::create([weak] {
                                              if (auto self = std::dynamic_pointer_cast<TurnMarker>(weak.lock()))
                                                  self->markAsNotFullyShown();
                                          })});
    done->setTag(kHideActionTag);
    // The new action is not running yet, so this stops only an older one.
    stopActionByTag(kHideActionTag);
    runAction(done);
}

void TurnMarker::setPositionFromAngle(float degrees)
{
    if (!m_fullyShown || !markerNode()) return;
    // The quarter turn puts 0 degrees at the top: (0, 300) on a tablet, and 90 degrees at (-300,
    // 0).
    float a = degrees * 3.14159265358979f / 180.0f + 3.14159265358979f / 2;
    float r = PlayDevice::current().tablet ? kTabletRadius : kPhoneRadius;
    markerNode()->setPosition(r * std::cos(a), r * std::sin(a));
}

void TurnMarker::dumpState(nlohmann::json& state) const
{
    state["isCurrentlyVisible"] = m_isCurrentlyVisible;
    state["fullyShown"] = m_fullyShown;
    state["additionalHint"] = m_additionalHintShown;
    engine::Vec2 h = getHintPosition();
    state["hintPosition"] = {h.x, h.y};
}

} // namespace play
