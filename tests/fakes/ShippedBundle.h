// Makes a test read the baked bundle as the game does on a device profile:
// the profile's edition art, the shipped layout table and, where a language
// is named, the shipped string tables in it.
#pragma once

#include "fakes/DeviceProfileSetup.h"

#include "engine/base/FileUtils.h"
#include "engine/nodes/BMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDUserInterfaceHelper.h"
#include "platform/data/Files.h"

#include <optional>
#include <string>

namespace fakes {

// False when there is no profile of that name.
inline bool useShippedBundle(const std::string& profile)
{
    if (!useDeviceProfile(profile)) return false;
    engine::FileUtils::shared().setBundleRoot(PLANDREL_BUNDLE_DIR);
    platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
    useEditionArt();
    PDUserInterfaceHelper::sharedUIHelper().setLayoutFileForTesting(std::nullopt);
    return true;
}

inline bool useShippedBundle(const std::string& profile, const std::string& language)
{
    if (!useShippedBundle(profile)) return false;
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
    LocalizationHelper::changeLanguageTo(language, false);
    return true;
}

// Back to the tablet with empty caches and no language, so the next test
// starts from nothing of this profile's.
inline void leaveShippedBundle()
{
    engine::FileUtils::shared().setEditionFolders({});
    useDeviceProfile("tablet");
    engine::TextureCache::shared().removeAllTextures();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::BMFont::purgeCachedFonts();
    LocalizationHelper::reset();
}

} // namespace fakes
