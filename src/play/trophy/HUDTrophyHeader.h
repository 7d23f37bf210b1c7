// The "trophy unlocked" header that drops in from above the window.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class HUDTrophyHeader;
using HUDTrophyHeaderRef = std::shared_ptr<HUDTrophyHeader>;

class HUDTrophyHeader final : public engine::Sprite {
public:
    static constexpr int kLabelTag = 11;
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kMoveRate = 0.5f;

    // Just above the window, holding its label.
    static HUDTrophyHeaderRef header();
    HUDTrophyHeader() = default;

    void show(float delay);
    void hide(float delay);
    engine::Vec2 hiddenPosition() const;
    engine::Vec2 shownPosition() const;
    std::string className() const override { return "HUDTrophyHeader"; }

private:
    void moveTo(float delay, engine::Vec2 to);
};

} // namespace play
