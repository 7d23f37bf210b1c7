// The level's name on a panel that rises from below the screen; a long name
// takes the wide panel.
#pragma once

#include "engine/nodes/Node.h"

#include <string>

namespace play {

class HUDLevelNamePopup;
using HUDLevelNamePopupRef = std::shared_ptr<HUDLevelNamePopup>;

class HUDLevelNamePopup final : public engine::Node {
public:
    static constexpr int kPanelTag = 101;
    static constexpr int kWidePanelTag = 102;
    static constexpr int kLabelTag = 303;

    static HUDLevelNamePopupRef popup();
    HUDLevelNamePopup() = default;

    void setName(const std::string& text);
    void showWithDelay(float seconds);
    void hide();

    std::string className() const override { return "HUDLevelNamePopup"; }
};

} // namespace play
