// A menu item drawn by other nodes: one for normal, one while pressed, one when disabled.
#pragma once

#include "engine/input/MenuItem.h"

namespace engine {

class MenuItemSprite;
using MenuItemSpriteRef = std::shared_ptr<MenuItemSprite>;

class MenuItemSprite : public MenuItem {
public:
    // The item takes the normal image's size; missing images fall back to the normal one.
    static MenuItemSpriteRef create(NodeRef normal, NodeRef selected, NodeRef disabled = nullptr,
                                    Callback callback = {});
    static MenuItemSpriteRef create(NodeRef normal, NodeRef selected, Callback callback);
    MenuItemSprite(NodeRef normal, NodeRef selected, NodeRef disabled, Callback callback);

    const NodeRef& getNormalImage() const { return m_normal; }
    const NodeRef& getSelectedImage() const { return m_selectedImage; }
    const NodeRef& getDisabledImage() const { return m_disabled; }
    void setNormalImage(NodeRef image);
    void setSelectedImage(NodeRef image);
    void setDisabledImage(NodeRef image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Passed on to the images, which are what shows.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    std::string className() const override { return "MenuItemSprite"; }

private:
    void replaceImage(NodeRef& slot, NodeRef image);
    void updateImagesVisibility();

    NodeRef m_normal, m_selectedImage, m_disabled;
};

} // namespace engine
