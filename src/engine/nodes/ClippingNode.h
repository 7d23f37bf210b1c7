// A node that clips its children (and its own drawing) to a rectangle of its
// own space, through the renderer's scissor. The rectangle is taken to the
// window as the bounding box of its corners, so clip nodes that are turned
// clip to that box.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create(Rect clipRect);

    ClippingNode() = default;
    void setClippingRegion(Rect rect) { m_clipRect = rect; }
    Rect getClippingRegion() const { return m_clipRect; }
    // The region in window points (origin bottom-left) under the current camera.
    Rect clippingRegionInWindow() const;

    void visit(Renderer& renderer, const Mat4& parentTransform) override;
    std::string className() const override { return "ClippingNode"; }
    // "clip": the window region, so a reader of the dump knows what is cut away.
    void dumpState(nlohmann::json& state) const override;

private:
    Rect m_clipRect;
};

} // namespace engine
