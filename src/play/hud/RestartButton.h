// The restart button in the top-right corner; slides out to the right when hidden.
#pragma once

#include "frame/ui/MenuButton.h"

namespace play {

class RestartButton;
using RestartButtonRef = std::shared_ptr<RestartButton>;

class RestartButton final : public MenuButton {
public:
    static constexpr float kSlideTime = 0.5f;
    static RestartButtonRef buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;

    void setInitialPosition(engine::Vec2 p) { m_initialPosition = p; }
    engine::Vec2 initialPosition() const { return m_initialPosition; }
    void show();
    void hide();
    void hideInstanlty();
    bool isBlocked() const { return m_blocked; }
    void activate() override;
    std::string className() const override { return "RestartButton"; }

private:
    bool m_blocked = false;
    engine::Vec2 m_initialPosition{0, 0};
};

} // namespace play
