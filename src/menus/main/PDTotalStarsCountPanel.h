// The panel with the player's total stars, shown by the game-mode selection.
#pragma once

#include "frame/ui/UIElementSharp.h"

class PDTotalStarsCountPanel;
using PDTotalStarsCountPanelRef = std::shared_ptr<PDTotalStarsCountPanel>;

class PDTotalStarsCountPanel final : public UIElementSharp {
public:
    static constexpr int kCountTag = 301, kHeaderTag = 302, kIconTag = 303;
    static constexpr const char* kFrame = "levelpack_total_stars.png";

    static PDTotalStarsCountPanelRef panelWithStarsCount(unsigned stars);
    void init();
    void setStarsCount(unsigned stars);

    std::string className() const override { return "PDTotalStarsCountPanel"; }
};
