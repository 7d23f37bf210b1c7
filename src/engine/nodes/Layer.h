// A window-sized node that can take touches, as a standard or a targeted handler.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/input/TouchDelegate.h"

namespace engine {

class Layer;
using LayerRef = std::shared_ptr<Layer>;

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TouchDelegate {
public:
    static LayerRef create();
    Layer();

    // While touch enabled and on the stage the layer is registered with the
    // touch dispatcher (registerWithTouchDispatcher on enter, removed on exit).
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool enabled);
    // How the default registration registers: standard (all at once) or
    // targeted (one by one), at a priority, swallowing claimed touches or not.
    TouchMode getTouchMode() const { return m_touchMode; }
    void setTouchMode(TouchMode mode);
    int getTouchPriority() const { return m_touchPriority; }
    void setTouchPriority(int priority);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    void setSwallowsTouches(bool swallows);
    // Override to register differently.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

    void onEnter() override;
    void onExit() override;
    std::string className() const override { return "Layer"; }

private:
    void reregister();

    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::AllAtOnce;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
};

} // namespace engine
