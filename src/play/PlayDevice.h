// The device variant the puzzle lays itself out for (tablet or phone, retina,
// the 568-point phone). The application sets it once at start-up.
#pragma once

#include <functional>
#include <string>

namespace play {

struct PlayDevice {
    bool tablet = true;
    bool retina = false;
    bool tall568 = false;

    static const PlayDevice& current();
    static void setCurrent(const PlayDevice& device);

    // The device's variant of an image name ("-ipad", "-hd", "-hd5"); the
    // application installs the frame's rule, until then names stay as they are.
    static std::string imageNameForDevice(const std::string& name);
    static void setImageNameRule(std::function<std::string(const std::string&)> rule);
};

} // namespace play
