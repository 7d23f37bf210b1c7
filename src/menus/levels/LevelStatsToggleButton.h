// The three-state statistics switch of the level grid (stars, time, score).
#pragma once

#include "engine/input/MenuItemToggle.h"

class LevelStatsToggleButton;
using LevelStatsToggleButtonRef = std::shared_ptr<LevelStatsToggleButton>;

// Adds only the factory and its constants; the base's constructors are inherited so that
// make_shared can pass the items and callback on.
class LevelStatsToggleButton final : public engine::MenuItemToggle {
public:
    // buttonWithTarget spells this pattern out itself, so change both together.
    static constexpr const char* kFrameFormat = "levelselect_statswitch_%d.png";
    static constexpr int kStates = 3;

    static LevelStatsToggleButtonRef buttonWithTarget(Callback callback);
    using MenuItemToggle::MenuItemToggle;
    std::string className() const override { return "LevelStatsToggleButton"; }
};
