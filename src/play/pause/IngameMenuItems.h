// The menu of a modal layer: while visible it claims every touch that
// begins, item or not, so nothing underneath can be touched.
#pragma once

#include "engine/input/Menu.h"

namespace play {

class IngameMenuItems;
using IngameMenuItemsRef = std::shared_ptr<IngameMenuItems>;

class IngameMenuItems : public engine::Menu {
public:
    static IngameMenuItemsRef create(const std::vector<engine::MenuItemRef>& items);
    IngameMenuItems() = default;

    bool ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event) override;
    std::string className() const override { return "IngameMenuItems"; }
};

} // namespace play
