/*
 * Draws one untextured quad over the layer's content size in its displayed colour and opacity, and
 * reports its coverage in the state dump.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/nodes/Sprite.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace engine {

LayerColorRef LayerColor::create(Color4B color) { return std::make_shared<LayerColor>(color); }

LayerColorRef LayerColor::create(Color4B color, float width, float height)
{
    auto layer = std::make_shared<LayerColor>(color);
    layer->setContentSize({width, height});
    return layer;
}

LayerColor::LayerColor(Color4B color)
{
    // The colour is split into the node's tint and opacity, so parents that cascade also affect
    // the fill.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const Mat4& modelView)
{
    Color3B c = displayedColor();
    // The colour is not multiplied by the opacity, which suits the default straight alpha blend.
    Color4B rgba{c.r, c.g, c.b, displayedOpacity()};
    Size s = getContentSize();
    Quad q;
    q.bl = {{0, 0, 0}, rgba, {0, 0}};
    q.br = {{s.width, 0, 0}, rgba, {1, 0}};
    q.tl = {{0, s.height, 0}, rgba, {0, 1}};
    q.tr = {{s.width, s.height, 0}, rgba, {1, 1}};
    renderer.drawQuads(modelView, nullptr, &q, 1, m_blend);
}

void LayerColor::dumpState(nlohmann::json& state) const
{
    if (m_modalDim) state["modal"] = true;
    // With other blends, no coverage is reported.
    if (m_blend != kBlendPremultiplied && m_blend != kBlendStraightAlpha) return;
    state["opaque"] = std::vector<std::string>(Sprite::kOpacityGrid, std::string(Sprite::kOpacityGrid, '1'));
}

} // namespace engine
