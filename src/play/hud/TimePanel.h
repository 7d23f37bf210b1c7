// The HUD's clock in the bottom-right corner: the pack's time so far and
// three star gauges for the level being played.
#pragma once

#include "play/hud/HUDElement.h"

#include <array>
#include <string>

namespace play {

class TimePanel;
using TimePanelRef = std::shared_ptr<TimePanel>;

class TimePanel final : public HUDElement {
public:
    static constexpr int kLabelTag = 1;
    static constexpr int kFirstStarTag = 301;

    static TimePanelRef timePanel();
    TimePanel() = default;

    // "mm:ss", minutes and seconds zero-padded below 10, seconds truncated.
    static std::string convertAndFormatTime(float seconds);
    void setTime(float seconds);
    void setStarsStatus(const std::array<float, 3>& status);

    std::string className() const override { return "TimePanel"; }
};

} // namespace play
