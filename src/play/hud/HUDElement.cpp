/*
 * Builds a HUD element from a sprite frame, trying the device's file name first and the plain name
 * second, and records the plain name even when both fail.
 */
#include "play/hud/HUDElement.h"

#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"
#include "play/hud/HUDArt.h"

namespace play {

bool HUDElement::initWithHUDFrame(const std::string& frameName)
{
    std::string device = PDHelper::convertImageFilenameForCurrentDevice(frameName, true);
    bool ok = initWithSpriteFrameName(device) || initWithSpriteFrameName(frameName);
    if (!ok) PDLog("no sprite frame %s", device.c_str());
    if (ok) HUDArt::sharp(*this);
    setPictureName(frameName);
    return ok;
}

} // namespace play
