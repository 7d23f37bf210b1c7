// The turn marker of Normal mode: a handle that orbits the window centre at
// the picture's on-screen angle and, when the level asks, shows the rotate
// hint (then a one-finger drag from the handle spins the picture). This class
// keeps the marker's state and geometry; the HUD's marker derives from it and
// adds the pictures and fades.
#pragma once

#include "engine/nodes/Node.h"
#include "play/puzzle/TurnMarkerControl.h"

namespace play {

class TurnMarker;
using TurnMarkerRef = std::shared_ptr<TurnMarker>;

class TurnMarker : public engine::Node, public TurnMarkerControl {
public:
    static constexpr int kMarkerTag = 302;
    static constexpr float kTabletRadius = 300.0f;
    static constexpr float kPhoneRadius = 120.0f;
    // The hint keeps following the angle while it fades out.
    static constexpr float kHideFadeTime = 0.5f;

    static TurnMarkerRef marker();

    TurnMarker();

    bool isVisible() const override { return m_isCurrentlyVisible; }
    // The handle in view coordinates (y down), while the marker sits at the window centre.
    engine::Vec2 getHintPosition() const override;
    void show() override;
    void hide() override;
    void showAdditionalHint() override { m_additionalHintShown = true; }
    void hideAdditionalHint() override { m_additionalHintShown = false; }
    void setPositionFromAngle(float degrees) override;

    void markAsFullyShown() { m_fullyShown = true; }
    void markAsNotFullyShown() { m_fullyShown = false; }
    bool isFullyShown() const { return m_fullyShown; }
    bool isAdditionalHintShown() const { return m_additionalHintShown; }
    engine::NodeRef markerNode() const { return getChildByTag(kMarkerTag); }

    std::string className() const override { return "TurnMarker"; }
    void dumpState(nlohmann::json& state) const override;

private:
    bool m_isCurrentlyVisible = false;
    bool m_fullyShown = false;
    bool m_additionalHintShown = false;
};

} // namespace play
