// Base of the editor's buttons that fade or slide in and out with their
// step: a blocked button ignores presses (hiding blocks at once, before the
// fade ends), a disabled one shows at half opacity.
#pragma once

#include "frame/ui/MenuButton.h"
#include "frame/ui/Showable.h"

#include <cstdint>
#include <memory>
#include <string>

class PDEditorMenuButton;
using PDEditorMenuButtonRef = std::shared_ptr<PDEditorMenuButton>;

class PDEditorMenuButton : public MenuButton, public Showable {
public:
    static constexpr const char* kFrame = "ingame_menu_button.png";
    static constexpr const char* kFont = "trophies_hud_title.fnt";
    static constexpr float kLabelWidthShare = 0.8f;
    static constexpr float kDefaultDuration = 0.5f;
    static constexpr uint8_t kEnabledOpacity = 255;
    static constexpr uint8_t kDisabledOpacity = 128;

    // The pause-menu picture with the localised key as its label.
    static PDEditorMenuButtonRef buttonWithLabel(const std::string& labelKey, Callback callback);

    PDEditorMenuButton(engine::NodeRef normal, engine::NodeRef selected, Callback callback);

    void block() { m_blocked = true; }
    void unblock() { m_blocked = false; }
    bool isBlocked() const { return m_blocked; }
    void enable();
    void disable();

    void show() override { showWithDuration(kDefaultDuration); }
    void hide() override { hideWithDuration(kDefaultDuration); }
    void showInstantly() { showWithDuration(0); }
    void hideInstantly() { hideWithDuration(0); }
    virtual float showWithDuration(float duration);
    virtual float hideWithDuration(float duration);
    virtual void completeHidingAnimation();

    // Sets the hidden position too: by default twice the height lower.
    virtual void setVisiblePosition(engine::Vec2 position);
    engine::Vec2 visiblePosition() const { return m_visiblePosition; }
    engine::Vec2 hiddenPosition() const { return m_hiddenPosition; }

    void showAllChildrenForObject(engine::Node& node, float duration);
    void hideAllChildrenForObject(engine::Node& node, float duration);

    uint8_t targetOpacity() const { return m_targetOpacity; }
    void activate() override;

    std::string className() const override { return "PDEditorMenuButton"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    static constexpr float kSlideHideEaseRate = 0.3f;
    // The sliding kind: in to the visible position with a back-out ease;
    // out to the hidden position with an ease-out, then the end of hiding.
    float slideIn(float duration);
    float slideOut(float duration);
    void setHiddenPosition(engine::Vec2 p) { m_hiddenPosition = p; }
    void storeVisiblePosition(engine::Vec2 p) { m_visiblePosition = p; }
    // Both sprites of a button from one sheet frame, the pressed one brightened.
    struct Sprites {
        engine::SpriteRef normal, selected;
    };
    static Sprites spritesFromFrame(const std::string& frame, bool sharp);

private:
    uint8_t m_targetOpacity = kEnabledOpacity;
    bool m_blocked = false;
    engine::Vec2 m_visiblePosition;
    engine::Vec2 m_hiddenPosition;
};
