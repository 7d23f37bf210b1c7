// The right stage curtain of the trophy ceremony and the trophy room.
#pragma once

#include "play/trophy/TrophyCurtain.h"

namespace play {

class TrophyCurtainRight;
using TrophyCurtainRightRef = std::shared_ptr<TrophyCurtainRight>;

class TrophyCurtainRight final : public TrophyCurtain {
public:
    // Off-screen at the right edge.
    static TrophyCurtainRightRef curtain();
    // Already closed over the stage.
    static TrophyCurtainRightRef curtainClosed();
    TrophyCurtainRight() = default;

    engine::Vec2 restingPosition() const override;
    engine::Vec2 openPosition() const override;
    engine::Vec2 closedPosition() const override;
    std::string className() const override { return "TrophyCurtainRight"; }
};

} // namespace play
