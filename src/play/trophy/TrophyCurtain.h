// What the two stage curtains share: they rest off-screen at their own edge,
// open onto the stage, leave again, and can close to cover it.
#pragma once

#include "engine/nodes/Sprite.h"

#include <string>

namespace play {

class TrophyCurtain : public engine::Sprite {
public:
    static constexpr float kShowTime = 1.0f;
    static constexpr float kShowRate = 0.85f;
    static constexpr float kHideTime = 0.5f;
    static constexpr float kHideRate = 0.5f;
    static constexpr float kCloseTime = 1.0f;
    static constexpr float kCloseRate = 0.85f;
    // The open curtains reach this share of the window width onto the stage.
    static constexpr float kOpenShare = 0.2f;

    TrophyCurtain() = default;

    // Onto the stage, out again, or closed; each after `delay` seconds.
    void show(float delay);
    void hide(float delay);
    void close(float delay);

    virtual engine::Vec2 restingPosition() const = 0;
    virtual engine::Vec2 openPosition() const = 0;
    virtual engine::Vec2 closedPosition() const = 0;

protected:
    // The picture and anchor; false when the picture is missing (logged).
    bool initCurtain(const std::string& file, engine::Vec2 anchor);

private:
    void moveTo(float delay, float time, engine::Vec2 to, float rate);
};

} // namespace play
