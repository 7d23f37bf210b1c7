// The group selector of a two-group Pro level: group 1, group 2, all groups.
#pragma once

#include "play/hud/HUDGroupSelector.h"

namespace play {

class HUDGroupSelectorTwo;
using HUDGroupSelectorTwoRef = std::shared_ptr<HUDGroupSelectorTwo>;

class HUDGroupSelectorTwo final : public HUDGroupSelector {
public:
    static HUDGroupSelectorTwoRef buttonWithTarget(Callback callback)
    {
        return makeSelector<HUDGroupSelectorTwo>(2, std::move(callback));
    }
    using HUDGroupSelector::HUDGroupSelector;
    std::string className() const override { return "HUDGroupSelectorTwo"; }
};

} // namespace play
