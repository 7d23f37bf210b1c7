/*
 * Builds a menu button from one device-specific picture loaded twice, plain for the normal state
 * and passed through the highlight helper for the selected state.
 */
#include "menus/main/FacebookButton.h"

#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

std::shared_ptr<FacebookButton> FacebookButton::buttonWithTarget(Callback callback)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected, false, kHighlight);
    return std::make_shared<FacebookButton>(normal, selected, nullptr, std::move(callback));
}
