// The group selector of a three-group Pro level: groups 1 to 3, all groups.
#pragma once

#include "play/hud/HUDGroupSelector.h"

namespace play {

class HUDGroupSelectorThree;
using HUDGroupSelectorThreeRef = std::shared_ptr<HUDGroupSelectorThree>;

class HUDGroupSelectorThree final : public HUDGroupSelector {
public:
    static HUDGroupSelectorThreeRef buttonWithTarget(Callback callback)
    {
        return makeSelector<HUDGroupSelectorThree>(3, std::move(callback));
    }
    using HUDGroupSelector::HUDGroupSelector;
    std::string className() const override { return "HUDGroupSelectorThree"; }
};

} // namespace play
