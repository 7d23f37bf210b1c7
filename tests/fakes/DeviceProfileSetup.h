// Makes a test run as the host would on a device profile: the profile, the
// window and its content scale.
#pragma once

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "platform/host/DeviceProfile.h"

#include <string>

namespace fakes {

// False when there is no profile of that name.
inline bool useDeviceProfile(const std::string& name)
{
    auto profile = platform::DeviceProfile::named(name);
    if (!profile) return false;
    platform::DeviceProfile::setCurrent(*profile);
    auto& director = engine::Director::shared();
    director.setWinSize(profile->screenSize());
    director.setContentScaleFactor(profile->contentScale());
    director.getTouchDispatcher().setViewHeight(profile->screenSize().height);
    engine::FileUtils::shared().setContentScale(profile->contentScale());
    return true;
}

} // namespace fakes
