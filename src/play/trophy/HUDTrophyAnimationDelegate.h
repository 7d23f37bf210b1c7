// Told when a trophy award overlay has closed.
#pragma once

namespace play {

class HUDTrophyAnimationDelegate {
public:
    virtual ~HUDTrophyAnimationDelegate() = default;
    virtual void trophyAwardClosed() {}
};

} // namespace play
