// The HUD's menu button in the top-left corner, which opens the pause menu.
#pragma once

#include "frame/ui/BackButton.h"

namespace play {

class BackToMenuButton;
using BackToMenuButtonRef = std::shared_ptr<BackToMenuButton>;

class BackToMenuButton final : public BackButton {
public:
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kHideEaseRate = 0.3f;
    static BackToMenuButtonRef backToMenuButtonWithTarget(Callback callback);
    using BackButton::BackButton;

    void setInitialPosition(engine::Vec2 p) { m_initialPosition = p; }
    void show();
    void hide();
    void hideInstanlty();
    void activate() override;
    std::string className() const override { return "BackToMenuButton"; }

private:
    bool m_blocked = false;
    engine::Vec2 m_initialPosition{0, 0};
};

} // namespace play
