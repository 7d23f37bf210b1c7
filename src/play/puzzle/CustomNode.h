// A node that can also turn in 3D: Euler angles applied right after the
// translation, before the node's own 2D rotation. Base of the puzzle's groups,
// their container and their pieces.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class CustomNode;
using CustomNodeRef = std::shared_ptr<CustomNode>;

class CustomNode : public engine::Sprite {
public:
    static CustomNodeRef node();

    CustomNode() = default;

    // Degrees; drawn as -y about Y, then -x about X, then -z about Z.
    void set3DRotation(float x, float y, float z) { m_rotation3D = {x, y, z}; }
    engine::Vec3 get3DRotation() const { return m_rotation3D; }
    void setZRotation(float z) { m_rotation3D.z = z; }
    void addZRotation(float z) { m_rotation3D.z += z; }
    // Position (x, y) and depth z.
    void set3DPosition(float x, float y, float z);

    engine::Mat4 nodeToParentTransform() const override;
    std::string className() const override { return "CustomNode"; }

protected:
    engine::Vec3 m_rotation3D;
};

} // namespace play
