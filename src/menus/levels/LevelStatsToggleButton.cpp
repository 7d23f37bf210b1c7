/*
 * Builds a toggle with one menu item per state, from sheet frames numbered 1 to 3, and hands items
 * and callback to the engine's toggle.
 */
#include "menus/levels/LevelStatsToggleButton.h"

#include "frame/ui/MenuButton.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

LevelStatsToggleButtonRef LevelStatsToggleButton::buttonWithTarget(Callback callback)
{
    std::vector<engine::MenuItemRef> items;
    for (int i = 1; i <= kStates; ++i) {
        std::string frame = "levelselect_statswitch_" + std::to_string(i) + ".png";
        auto normal = MenuArt::sheetSprite(frame);
        // A second sprite of the same frame, because the rollover highlight below is applied to
        // the selected picture only.
        auto selected = MenuArt::sheetSprite(frame);
        MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice(frame, true),
                                                     *selected, true);
        // Sprites without a texture are skipped.
        for (auto* s : {normal.get(), selected.get()})
            if (s->getTexture()) s->getTexture()->setAliasTexParameters();
        items.push_back(engine::MenuItemSprite::create(normal, selected));
    }
    return std::make_shared<LevelStatsToggleButton>(std::move(items), std::move(callback));
}
