/*
 * Builds a button from the play picture, loaded once plain and once for the highlighted state,
 * with the same localized text on both.
 */
#include "menus/main/PDEditorButton.h"

#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

namespace {
constexpr float kLabelX = 0.5f, kLabelY = 0.55f;
}

std::shared_ptr<PDEditorButton> PDEditorButton::buttonWithTarget(Callback callback)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected);
    // Each state sprite gets its own label, so the text shows in both states. Sizes are shares of
    // the sprite: a 200-point-wide picture allows 160 points of text, placed at x 100.
    for (auto* sprite : {normal.get(), selected.get()}) {
        auto label = MenuArt::label(kFont, LocalizationHelper::localizeString(kTextKey));
        engine::Size size = sprite->getContentSize();
        BitmapLabelHelper::resizeLabel(*label, kLabelWidthShare * size.width);
        label->setPosition(kLabelX * size.width, kLabelY * size.height);
        sprite->addChild(label);
    }
    return std::make_shared<PDEditorButton>(normal, selected, nullptr, std::move(callback));
}
