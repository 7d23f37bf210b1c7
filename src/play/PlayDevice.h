// The device variant the puzzle lays itself out for (tablet or phone, retina,
// the 568-point phone). The application sets it once at start-up.
#pragma once

namespace play {

struct PlayDevice {
    bool tablet = true;
    bool retina = false;
    bool tall568 = false;

    static const PlayDevice& current();
    static void setCurrent(const PlayDevice& device);
};

} // namespace play
