// The dimmed full-screen backdrop of the pause menu; it answers nothing.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class IngameMenuBackground;
using IngameMenuBackgroundRef = std::shared_ptr<IngameMenuBackground>;

class IngameMenuBackground final : public engine::Sprite {
public:
    static IngameMenuBackgroundRef background();
    IngameMenuBackground() = default;
    void activate() {}
    std::string className() const override { return "IngameMenuBackground"; }
    // Its menu takes every touch while it shows: "modal", what it covers is inactive.
    void dumpState(nlohmann::json& state) const override;
};

} // namespace play
