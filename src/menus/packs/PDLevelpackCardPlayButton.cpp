/*
 * Builds the play button from two sprites of one image, the second with the rollover highlight,
 * and puts a localized label on each. Tilt and scale are set on the finished button, so image and
 * text turn and shrink together.
 */
#include "menus/packs/PDLevelpackCardPlayButton.h"

#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

namespace {
constexpr float kLabelX = 0.5f, kLabelY = 0.55f;

// Places the text by fractions of the sprite's size, so it follows the image of each device: on a
// 200 by 100 sprite it lands at (100, 55).
void addLabel(engine::Sprite& sprite)
{
    auto label = MenuArt::label(PDLevelpackCardPlayButton::kFont,
                                LocalizationHelper::localizeString(PDLevelpackCardPlayButton::kTextKey));
    label->setPosition(kLabelX * sprite.getContentSize().width, kLabelY * sprite.getContentSize().height);
    sprite.addChild(label);
}
} // namespace

MenuButtonRef PDLevelpackCardPlayButton::playButtonWithTarget(Callback callback)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected);
    for (auto* s : {normal.get(), selected.get()}) {
        if (s->getTexture()) s->getTexture()->setAntiAliasTexParameters();
        // Each sprite needs a label of its own, since a node can have only one parent.
        addLabel(*s);
    }
    auto button = std::make_shared<PDLevelpackCardPlayButton>(normal, selected, nullptr, std::move(callback));
    button->setRotation(kRotation);
    button->setScale(kScale);
    return button;
}
