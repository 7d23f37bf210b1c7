// The two state items (on, muted) of a pause-menu switch.
#pragma once

#include "engine/input/MenuItem.h"

#include <string>
#include <vector>

namespace play {

std::vector<engine::MenuItemRef> ingameToggleStates(const std::string& onFrame, const std::string& offFrame);

} // namespace play
