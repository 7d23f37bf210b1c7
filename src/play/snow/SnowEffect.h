// Where the game scene gets the falling snow of the Christmas packs. The
// snow installs its maker at start-up; without one there is no snow.
#pragma once

#include "engine/nodes/Node.h"

#include <functional>
#include <string>

namespace play {

class SnowEffect final {
public:
    SnowEffect() = delete;
    using Maker = std::function<engine::NodeRef()>;
    static void setMaker(Maker maker);
    static engine::NodeRef make();
    // Whether a background of that name gets snow: the Christmas packs' names say "xmas".
    static bool fallsOnBackground(const std::string& backgroundName);
};

} // namespace play
