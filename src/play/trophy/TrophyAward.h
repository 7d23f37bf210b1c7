// How the HUD gets the trophy award ceremony of a trophy: a node it adds on
// top, started after a delay, that claims every touch and tells its delegate
// when it has closed and gone. The award overlay installs its maker; until
// then a plain stand-in with a continue button does the same job.
#pragma once

#include "engine/nodes/Node.h"
#include "play/trophy/HUDTrophyAnimationDelegate.h"

#include <functional>
#include <memory>

namespace play {

class TrophyAward final {
public:
    TrophyAward() = delete;
    struct Overlay {
        engine::NodeRef node;
        std::function<void(std::weak_ptr<HUDTrophyAnimationDelegate>)> setDelegate;
        std::function<void(float seconds)> showWithDelay;
    };
    using Maker = std::function<Overlay(int trophyID)>;
    static void setMaker(Maker maker);
    static Overlay awardTrophyWithID(int trophyID);
};

} // namespace play
