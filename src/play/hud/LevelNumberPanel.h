// The HUD's "Level n of m" panel in the bottom-left corner.
#pragma once

#include "play/hud/HUDElement.h"

namespace play {

class LevelNumberPanel;
using LevelNumberPanelRef = std::shared_ptr<LevelNumberPanel>;

class LevelNumberPanel final : public HUDElement {
public:
    static constexpr int kLabelTag = 1;
    static LevelNumberPanelRef panel();
    LevelNumberPanel() = default;
    // Shows "Level n of m", shrunk to fit the panel when the language's text is long.
    void setCurrentLevelID(int level, int totalLevels);
    std::string className() const override { return "LevelNumberPanel"; }

private:
    float textRoom(float centreX) const;
};

} // namespace play
