// The menu of the paged screens: asks first for touches but never swallows
// them, so a finger that starts on an arrow can still drag the pages.
#pragma once

#include "engine/input/Menu.h"

class PDLevelpackTransparentMenu;
using PDLevelpackTransparentMenuRef = std::shared_ptr<PDLevelpackTransparentMenu>;

class PDLevelpackTransparentMenu final : public engine::Menu {
public:
    static PDLevelpackTransparentMenuRef create(const std::vector<engine::MenuItemRef>& items);
    PDLevelpackTransparentMenu();
    std::string className() const override { return "PDLevelpackTransparentMenu"; }
};
