/*
 * Loads the device's logo picture into a node; a failed load is logged with the file name and the
 * node is still returned.
 */
#include "menus/main/GameLogo.h"

#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

std::shared_ptr<GameLogo> GameLogo::logo()
{
    auto logo = std::make_shared<GameLogo>();
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    if (!logo->initWithFile(file)) PDLog("missing picture %s", file.c_str());
    return logo;
}
