// What the level's play rules ask of one group of planes; `Plandrel` is the
// real one, tests use small fakes.
#pragma once

namespace play {

class LevelGroup {
public:
    virtual ~LevelGroup() = default;

    virtual bool isLoaded() const = 0;
    virtual bool isInHintMode() const = 0;
    virtual float getDistanceToFinalPosition() const = 0;
    virtual float getDistanceToFinalZPosition() const = 0;
    virtual bool isUpsideDownOrReversed() const = 0;
    // The Euler z of the on-screen orientation (spin included).
    virtual float getRotation2D() const = 0;

    virtual void rotateIn2DBy(float degrees) = 0;
    virtual void setRotationSpeedX(float x, float y) = 0;
    virtual void updateTime(float dt) = 0;
    virtual void showHint() = 0;
    virtual void dimmInPieces() = 0;
    virtual void dimmOutPieces() = 0;
};

} // namespace play
