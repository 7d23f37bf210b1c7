// A layer filled with one flat colour (backgrounds, the black of a fade).
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/render/Renderer.h"

namespace engine {

class LayerColor;
using LayerColorRef = std::shared_ptr<LayerColor>;

class LayerColor : public Layer {
public:
    // Window-sized unless a size is given.
    static LayerColorRef create(Color4B color);
    static LayerColorRef create(Color4B color, float width, float height);
    explicit LayerColor(Color4B color);

    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }

    void draw(Renderer& renderer, const Mat4& modelView) override;
    std::string className() const override { return "LayerColor"; }
    // A dim under a popup that takes every touch: what it covers is inactive
    // while it shows, and the dump says so ("modal").
    void setModalDim(bool on) { m_modalDim = on; }
    // "opaque" as a sprite dumps it: the whole box, when drawn over what lies beneath.
    void dumpState(nlohmann::json& state) const override;

private:
    BlendFunc m_blend = kBlendStraightAlpha;
    bool m_modalDim = false;
};

} // namespace engine
