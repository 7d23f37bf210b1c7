/*
 * Makes a menu button whose picture is chosen from the stored game mode at the moment it is built;
 * a later change of mode needs a new button to show.
 */
#include "menus/packs/PDGameModeSwitchButton.h"

#include "frame/ui/MenuButton.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "platform/media/AudioEngine.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

// Any other value, such as 0 or 7, falls back to 1, so the frame name stays within three pictures.
int PDGameModeSwitchButton::imageNumberForMode(int mode) { return mode == 3 ? 3 : mode == 2 ? 2 : 1; }

PDGameModeSwitchButtonRef PDGameModeSwitchButton::buttonWithTarget(Callback callback)
{
    int number = imageNumberForMode(progress::GameData::getGameState()->gameMode());
    std::string frame = "levelselect_modewitch_" + std::to_string(number) + ".png";
    auto normal = MenuArt::sheetSprite(frame);
    // A second sprite, because the rollover highlight is attached to the selected one alone.
    auto selected = MenuArt::sheetSprite(frame);
    MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice(frame, true), *selected,
                                                 true);
    for (auto* s : {normal.get(), selected.get()})
        if (s->getTexture()) s->getTexture()->setAliasTexParameters();
    auto button = std::make_shared<PDGameModeSwitchButton>(normal, selected, nullptr, std::move(callback));
    button->m_imageNumber = number;
    return button;
}

void PDGameModeSwitchButton::activate()
{
    // The base method is called either way, so the test keeps a disabled button silent.
    if (isEnabled()) platform::AudioEngine::shared().playEffect(MenuButton::kClickSound);
    MenuItemSprite::activate();
}

void PDGameModeSwitchButton::dumpState(nlohmann::json& state) const
{
    MenuItemSprite::dumpState(state);
    state["image"] = m_imageNumber;
}
