// What kind of screen the game runs on, and the conversion of layout numbers
// (tablet pixels) to its points. A leaf the layout table and the label
// fitting share with PDHelper, so neither has to call back into it.
#pragma once

#include "engine/base/Math.h"

class DeviceKind final {
public:
    DeviceKind() = delete;

    static bool isTablet();
    // The engine's content scale factor is exactly 2.
    static bool isRetina();
    // The screen's portrait bounds are 568 points high.
    static bool isTallPhone();

    static float pixelsToPoints(float pixels);
    static engine::Vec2 pixelsToPoints(engine::Vec2 pixels);
};
