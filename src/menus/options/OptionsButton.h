// A sprite button that takes touches itself (not through a menu), with a
// rollover picture laid over it that flashes on a click. Blocked buttons
// hear no touches; the base claims none, subclasses decide what to take.
#pragma once

#include "engine/input/TouchDelegate.h"
#include "frame/ui/UIElementSharp.h"

#include <memory>
#include <string>

class OptionsButton;
using OptionsButtonRef = std::shared_ptr<OptionsButton>;

class OptionsButton : public UIElementSharp, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = 0;
    static constexpr float kClickFadeInSeconds = 0.12f;
    static constexpr float kClickFadeOutSeconds = 0.36f;

    // The picture with the rollover laid over it; null when the picture is missing.
    static OptionsButtonRef buttonWithImage(const std::string& image, const std::string& rollover);
    // The picture alone, no rollover.
    static OptionsButtonRef buttonwithImage(const std::string& image);

    OptionsButton() = default;
    bool initWithFile(const std::string& image, const std::string& rollover);

    void block();
    void unblock();
    // The rollover fades in and out again.
    void click();

    bool isBlocked() const { return m_isBlocked; }
    bool buttonWasClicked() const { return m_buttonWasClicked; }
    const engine::SpriteRef& overlayButton() const { return m_overlayButton; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch&, const engine::TouchEvent&) override { return false; }

    std::string className() const override { return "OptionsButton"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    void setButtonWasClicked(bool clicked) { m_buttonWasClicked = clicked; }

private:
    void listenToTouches();
    void stopListeningToTouches();

    engine::SpriteRef m_overlayButton;
    bool m_isBlocked = true;
    bool m_buttonWasClicked = false;
};
