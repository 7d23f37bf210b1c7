// The base of what the platform draws modally over the scene (alerts, forms,
// the image picker's browser): the scene dimmed behind it and every touch
// claimed at the layer's priority, so nothing under it sees one.
#pragma once

#include "engine/base/Math.h"
#include "engine/nodes/Layer.h"

#include <memory>
#include <string>

namespace engine {
class LayerColor;
}

namespace platform {

class ModalLayer : public engine::Layer {
public:
    explicit ModalLayer(int touchPriority);

    // Panels are laid out in points of a 768-point-high screen; smaller
    // screens scale down, never below what stays readable.
    static float layoutScale();
    // Narrower windows are phones: their texts may be smaller, down to this.
    static bool phoneWindow();
    static float smallestTextPoints();
    // `scale` for a label in `fontFile`, raised where the font would come out
    // smaller than the smallest readable text.
    static float readableScale(float scale, const std::string& fontFile);
    // A flat box of one colour over `rect`.
    static std::shared_ptr<engine::LayerColor> box(engine::Color4B colour, const engine::Rect& rect);

    void registerWithTouchDispatcher() final;

protected:
    // The whole window under a dimming colour, beneath everything else.
    void addDim(engine::Color4B colour);

private:
    int m_touchPriority;
};

} // namespace platform
