// The left stage curtain of the trophy ceremony and the trophy room.
#pragma once

#include "play/trophy/TrophyCurtain.h"

namespace play {

class TrophyCurtainLeft;
using TrophyCurtainLeftRef = std::shared_ptr<TrophyCurtainLeft>;

class TrophyCurtainLeft final : public TrophyCurtain {
public:
    // Off-screen at the left edge.
    static TrophyCurtainLeftRef curtain();
    // Already closed over the stage.
    static TrophyCurtainLeftRef curtainClosed();
    TrophyCurtainLeft() = default;

    engine::Vec2 restingPosition() const override;
    engine::Vec2 openPosition() const override;
    engine::Vec2 closedPosition() const override;
    std::string className() const override { return "TrophyCurtainLeft"; }
};

} // namespace play
