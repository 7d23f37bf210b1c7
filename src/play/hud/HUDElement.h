// Base of the HUD's panels and popups: a sharp fading element drawn from a
// sheet frame.
#pragma once

#include "frame/ui/UIElementSharp.h"

#include <string>

namespace play {

class HUDElement : public UIElementSharp {
public:
    HUDElement() = default;
    // The frame under the device's name; an empty element when it is missing.
    bool initWithHUDFrame(const std::string& frameName);
    std::string className() const override { return "HUDElement"; }
};

} // namespace play
