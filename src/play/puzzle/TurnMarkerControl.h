// What the level's play rules ask of the turn marker shown in Normal mode:
// its rotate hint, its additional hint and where its handle is.
#pragma once

#include "engine/base/Math.h"

namespace play {

class TurnMarkerControl {
public:
    virtual ~TurnMarkerControl() = default;

    // True while the rotate hint shows.
    virtual bool isVisible() const = 0;
    // The handle in view coordinates (y down).
    virtual engine::Vec2 getHintPosition() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void showAdditionalHint() = 0;
    virtual void hideAdditionalHint() = 0;
    virtual void setPositionFromAngle(float degrees) = 0;
};

} // namespace play
