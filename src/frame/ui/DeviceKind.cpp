/*
 * Tells what kind of screen the game runs on and scales layout numbers to match. Each answer is
 * worked out anew from the device profile or the director, and nothing is stored.
 */
#include "frame/ui/DeviceKind.h"

#include "engine/base/Director.h"
#include "platform/host/DeviceProfile.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float kRetinaScale = 2.0f;
constexpr double kTallPhoneHeight = 568.0;
// Phone layouts are the tablet's numbers halved.
constexpr float kPhonePixelsPerPoint = 2.0f;

} // namespace

bool DeviceKind::isTablet() { return platform::DeviceProfile::current().isTablet(); }

bool DeviceKind::isRetina() { return engine::Director::shared().getContentScaleFactor() == kRetinaScale; }

bool DeviceKind::isTallPhone()
{
    double height = platform::DeviceProfile::current().portraitBounds().height;
    // In effect an exact match: 568 passes, 567.5 does not.
    return std::fabs(height - kTallPhoneHeight) < DBL_EPSILON;
}

// A layout number of 100 stays 100 on a tablet and becomes 50 on a phone.
float DeviceKind::pixelsToPoints(float pixels) { return isTablet() ? pixels : pixels / kPhonePixelsPerPoint; }

engine::Vec2 DeviceKind::pixelsToPoints(engine::Vec2 pixels) { return {pixelsToPoints(pixels.x), pixelsToPoints(pixels.y)}; }
