// Makes a test run as the host would on a device profile: the profile, the
// window and its content scale.
#pragma once

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/BMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "platform/host/DeviceProfile.h"

#include <string>
#include <vector>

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

// The art the host picks for the current profile (phones read their own
// edition first), from empty caches so nothing of another profile stays.
inline void useEditionArt()
{
    const bool tablet = platform::DeviceProfile::current().isTablet();
    engine::FileUtils::shared().setEditionFolders(tablet ? std::vector<std::string>{} : std::vector<std::string>{"phone"});
    engine::TextureCache::shared().waitForLoader();
    engine::TextureCache::shared().removeAllTextures();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::BMFont::purgeCachedFonts();
}

} // namespace fakes
