/*
 * Shows one of up to three child nodes according to the item's state. The image setters go through
 * replaceImage, which swaps the child and then calls updateImagesVisibility to pick the resting
 * look, normal or disabled. Only selected() shows the pressed image, and unselected() goes back to
 * the resting look.
 */
#include "engine/input/MenuItemSprite.h"

namespace engine {

MenuItemSpriteRef MenuItemSprite::create(NodeRef normal, NodeRef selected, NodeRef disabled, Callback callback)
{
    return std::make_shared<MenuItemSprite>(std::move(normal), std::move(selected), std::move(disabled),
                                            std::move(callback));
}

MenuItemSpriteRef MenuItemSprite::create(NodeRef normal, NodeRef selected, Callback callback)
{
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

MenuItemSprite::MenuItemSprite(NodeRef normal, NodeRef selected, NodeRef disabled, Callback callback)
    : MenuItem(std::move(callback))
{
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setDisabledImage(std::move(disabled));
}

// `slot` is one of the three image members, so assigning to it changes what the item holds.
// Setting the node already there does nothing, which avoids detaching it and adding it again.
void MenuItemSprite::replaceImage(NodeRef& slot, NodeRef image)
{
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = std::move(image);
    if (slot) {
        slot->setAnchorPoint({0, 0});
        addChild(slot);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(NodeRef image)
{
    replaceImage(m_normal, std::move(image));
    // Done even when the node is unchanged, so setting it again picks up its new size; a null
    // image leaves the old size in place.
    if (m_normal) setContentSize(m_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(NodeRef image) { replaceImage(m_selectedImage, std::move(image)); }
void MenuItemSprite::setDisabledImage(NodeRef image) { replaceImage(m_disabled, std::move(image)); }

void MenuItemSprite::updateImagesVisibility()
{
    // A disabled item without a disabled image keeps its normal one visible, so it does not
    // vanish.
    bool disabledShows = !isEnabled() && m_disabled;
    if (m_normal) m_normal->setVisible(!disabledShows);
    if (m_selectedImage) m_selectedImage->setVisible(false);
    if (m_disabled) m_disabled->setVisible(disabledShows);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    if (!m_normal) return;
    if (m_disabled) m_disabled->setVisible(false);
    if (m_selectedImage) {
        m_normal->setVisible(false);
        m_selectedImage->setVisible(true);
    } else {
        m_normal->setVisible(true);
    }
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    if (isEnabled() == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    for (NodeRef* n : {&m_normal, &m_selectedImage, &m_disabled})
        if (*n) (*n)->setOpacity(opacity);
}

void MenuItemSprite::setColor(Color3B color)
{
    MenuItem::setColor(color);
    for (NodeRef* n : {&m_normal, &m_selectedImage, &m_disabled})
        if (*n) (*n)->setColor(color);
}

} // namespace engine
