/*
 * Adds a 3D turn to a sprite by wrapping the engine's 2D transform, so position, scale and 2D
 * rotation keep working as before.
 */
#include "play/puzzle/CustomNode.h"

namespace play {

CustomNodeRef CustomNode::node()
{
    return std::make_shared<CustomNode>();
}

void CustomNode::set3DPosition(float x, float y, float z)
{
    setPosition(x, y);
    setVertexZ(z);
}

engine::Mat4 CustomNode::nodeToParentTransform() const
{
    engine::Mat4 t = engine::Sprite::nodeToParentTransform();
    // Without a 3D turn the engine's matrix is returned untouched.
    if (m_rotation3D.x == 0 && m_rotation3D.y == 0 && m_rotation3D.z == 0) return t;
    // The engine's transform is T(p)·R·S·T(-anchor); the 3D turns go between
    // T(p) and the rest: T(p)·Ry·Rx·Rz·T(-p)·t.
    engine::Vec2 p = getPosition();
    // p has to equal the translation already inside t, or T(-p) would not cancel it and the node
    // would swing around another point.
    if (isIgnoreAnchorPointForPosition()) p = p + getAnchorPointInPoints();
    engine::Mat4 turn;
    if (m_rotation3D.y != 0) turn = turn * engine::Mat4::rotation(engine::degreesToRadians(-m_rotation3D.y), 0, 1, 0);
    if (m_rotation3D.x != 0) turn = turn * engine::Mat4::rotation(engine::degreesToRadians(-m_rotation3D.x), 1, 0, 0);
    if (m_rotation3D.z != 0) turn = turn * engine::Mat4::rotation(engine::degreesToRadians(-m_rotation3D.z), 0, 0, 1);
    return engine::Mat4::translation(p.x, p.y, getVertexZ()) * turn
           * engine::Mat4::translation(-p.x, -p.y, -getVertexZ()) * t;
}

} // namespace play
