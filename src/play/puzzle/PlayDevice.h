// The device variant the puzzle lays itself out for (tablet or phone, retina,
// the 568-point phone): the frame's device rules, unless a test sets one.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace play {

struct PlayDevice {
    bool tablet = true;
    bool retina = false;
    bool tall568 = false;

    static PlayDevice current();
    // A fixed device instead of the frame's rules; none goes back to them.
    static void setCurrent(std::optional<PlayDevice> device);

    // The device's variant of an image name (the frame's rule).
    static std::string imageNameForDevice(const std::string& name);
};

} // namespace play
