/*
 * Builds the close button from two sprites of the same sheet frame, the second carrying the
 * rollover highlight for the pressed look.
 */
#include "menus/packs/PDLevelpackCardCloseButton.h"

#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

MenuButtonRef PDLevelpackCardCloseButton::buttonWithTarget(Callback callback)
{
    auto normal = MenuArt::sheetSprite(kFrame);
    auto selected = MenuArt::sheetSprite(kFrame);
    MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice(kFrame, true),
                                                 *selected, true);
    // The setting belongs to the texture, so other sprites drawn from the same one are smoothed
    // too. A sprite without a texture is skipped.
    for (auto* s : {normal.get(), selected.get()})
        if (s->getTexture()) s->getTexture()->setAntiAliasTexParameters();
    auto button = std::make_shared<PDLevelpackCardCloseButton>(normal, selected, nullptr, std::move(callback));
    // An open card is closed by Escape before the screen's back button leaves.
    button->setAnswersBackKey(true);
    return button;
}
