// The game's logo on the main menu.
#pragma once

#include "play/puzzle/CustomNode.h"

class GameLogo final : public play::CustomNode {
public:
    static constexpr const char* kImage = "game_logo.png";
    static std::shared_ptr<GameLogo> logo();
    std::string className() const override { return "GameLogo"; }
};
