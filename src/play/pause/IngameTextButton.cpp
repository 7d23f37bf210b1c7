/*
 * Builds a pause-menu button from one frame loaded twice, tints the second copy as the highlight
 * and lays a localised label on top.
 */
#include "play/pause/IngameTextButton.h"

#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

IngameTextButtonRef IngameTextButton::buttonWithLabelKey(const std::string& key, Callback callback)
{
    auto normal = HUDArt::frame("ingame_menu_button.png");
    auto selected = HUDArt::frame("ingame_menu_button.png");
    MenuButton::createRolloverHighlightFromImage(normal->pictureName(), *selected, true);
    HUDArt::sharp(*normal);
    HUDArt::sharp(*selected);
    auto b = std::make_shared<IngameTextButton>(normal, selected, nullptr, std::move(callback));
    auto label = HUDArt::label(LocalizationHelper::localizeString(key), kFont);
    engine::Size s = b->getContentSize();
    label->setPosition(s.width / 2, s.height / 2);
    float w = label->getContentSize().width;
    // Text wider than 80% of the button shrinks to that share: on a 200-wide button, 320-wide text
    // gets scale 0.5.
    if (w > kLabelWidthShare * s.width && w > 0) label->setScale(kLabelWidthShare * s.width / w);
    label->setOpacity(0);
    b->addChild(label);
    return b;
}

engine::NodeRef IngameTextButton::label() const
{
    const auto& c = getChildren();
    // Relies on the label being the last child added; a button without children gives null.
    return c.empty() ? nullptr : c.back();
}

} // namespace play
