// The game-mode switch of the pack and level screens: its picture shows the
// current mode; it leads to the game-mode selection.
#pragma once

#include "engine/input/MenuItemSprite.h"

class PDGameModeSwitchButton;
using PDGameModeSwitchButtonRef = std::shared_ptr<PDGameModeSwitchButton>;

class PDGameModeSwitchButton final : public engine::MenuItemSprite {
public:
    static constexpr const char* kFrameFormat = "levelselect_modewitch_%d.png";

    static PDGameModeSwitchButtonRef buttonWithTarget(Callback callback);
    // 3 or 2 for those stored modes, 1 for any other.
    static int imageNumberForMode(int gameMode);

    using MenuItemSprite::MenuItemSprite;
    void activate() override;

    int imageNumber() const { return m_imageNumber; }
    std::string className() const override { return "PDGameModeSwitchButton"; }
    void dumpState(nlohmann::json& state) const override;

private:
    int m_imageNumber = 1;
};
