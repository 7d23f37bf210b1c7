/*
 * Makes labelled buttons by pairing two copies of the body picture, one plain and one highlighted,
 * and writing the same text on both. The label hangs under its picture with a fixed tag, and
 * through that tag text() reads it and setText replaces it.
 */
#include "menus/options/OptionsBodyButton.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "progress/cloud/PDCloudHelper.h"

namespace {

constexpr int kLabelTag = 1;

engine::SpriteRef bodySprite()
{
    auto sprite = MenuArt::sheetSprite(OptionsBodyButton::kFrame);
    // Aliased sampling takes the nearest pixel instead of blending neighbours. A sprite without a
    // texture is passed on as it is.
    if (sprite->getTexture()) sprite->getTexture()->setAliasTexParameters();
    return sprite;
}

void writeLabel(engine::Sprite& sprite, const std::string& text)
{
    // Removing the old label first keeps one label per picture; otherwise a new text would lie
    // over the former one.
    if (auto old = sprite.getChildByTag(kLabelTag)) sprite.removeChild(old.get(), true);
    auto labels = BitmapLabelHelper::createLabelWithFont(OptionsBodyButton::kFont, text,
                                                         BitmapLabelHelper::kDefaultAnchor,
                                                         {std::static_pointer_cast<engine::Node>(sprite.self())});
    for (auto& label : labels) label->setTag(kLabelTag);
}

} // namespace

std::pair<engine::SpriteRef, engine::SpriteRef> OptionsBodyButton::sprites(const std::string& text)
{
    auto normal = bodySprite();
    auto selected = bodySprite();
    MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice(kFrame, true),
                                                 *selected, true, kDefaultRolloverBrightness);
    // A node has a single parent, so each picture needs a label of its own.
    writeLabel(*normal, text);
    writeLabel(*selected, text);
    return {normal, selected};
}

std::vector<engine::MenuItemRef> OptionsBodyButton::switchStates(const std::string& text0, const std::string& text1)
{
    std::vector<engine::MenuItemRef> states;
    for (const std::string* text : {&text0, &text1}) {
        auto [normal, selected] = sprites(*text);
        // The empty callback leaves the reaction to the switch that holds these states.
        states.push_back(std::make_shared<engine::MenuItemImage>(normal, selected, nullptr, engine::MenuItem::Callback{}));
    }
    return states;
}

std::string OptionsBodyButton::localized(const std::string& key) { return LocalizationHelper::localizeString(key); }

std::string OptionsBodyButton::text() const
{
    auto normal = getNormalImage();
    if (!normal) return {};
    // The normal picture speaks for both, as they are written together. A missing picture or label
    // gives an empty string.
    auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(normal->getChildByTag(kLabelTag));
    return label ? label->getString() : std::string();
}

void OptionsBodyButton::setText(const std::string& text)
{
    for (const auto& image : {getNormalImage(), getSelectedImage()})
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(image)) writeLabel(*sprite, text);
}

std::shared_ptr<OptionsCloudButton> OptionsCloudButton::buttonWithTarget(Callback callback)
{
    // The sync state is read once, here; a later change needs setText with a fresh keyFor.
    return buttonWithKey<OptionsCloudButton>(keyFor(progress::PDCloudHelper::isiCloudEnabled()), std::move(callback));
}
