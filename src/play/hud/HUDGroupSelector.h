// The Pro-mode group selector: a segmented strip (one segment per group and
// one for all groups) that selects the segment where the finger was lifted.
#pragma once

#include "engine/input/MenuItemToggle.h"

#include <string>

namespace play {

class HUDGroupSelector;
using HUDGroupSelectorRef = std::shared_ptr<HUDGroupSelector>;

class HUDGroupSelector : public engine::MenuItemToggle {
public:
    static constexpr float kShowTime = 0.8f;
    static constexpr float kHideTime = 0.4f;
    static constexpr float kHiddenY = -200;

    // A selector for `groups` groups (2 or 3), made as T.
    template <class T>
    static std::shared_ptr<T> makeSelector(int groups, Callback callback)
    {
        auto t = std::make_shared<T>(stateItems(groups), std::move(callback));
        t->addBody(groups);
        return t;
    }
    using engine::MenuItemToggle::MenuItemToggle;

    static engine::NodeRef createLabelWithText(const std::string& text);
    unsigned numberOfStates() const { return static_cast<unsigned>(getSubItems().size()); }
    void resetSelection() { setSelectedIndex(0); }
    // Negative: all groups (the last state); past the end: the first.
    void selectGroupWithID(int id);
    void showWithDelay(float seconds);
    void hide();
    // Selects the segment under the release point, then (when enabled) runs the target.
    void activate() override;
    std::string className() const override { return "HUDGroupSelector"; }

private:
    static std::vector<engine::MenuItemRef> stateItems(int groups);
    void addBody(int groups);
};

} // namespace play
