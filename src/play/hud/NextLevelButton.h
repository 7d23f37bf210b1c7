// The labelled body buttons that rise from below the screen after a level
// (next level, level select, continue): each wobbles while shown and fires
// once per showing. NextLevelButton also lays out the label and arrow of all three.
#pragma once

#include "frame/ui/MenuButton.h"

#include <string>

namespace play {

class NextLevelButton;
using NextLevelButtonRef = std::shared_ptr<NextLevelButton>;

class NextLevelButton : public MenuButton {
public:
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr float kRiseTime = 1.0f;
    static constexpr float kWobbleTime = 1.0f;
    static constexpr float kWobbleAngle = 5.0f;
    static constexpr float kSinkTime = 0.8f;

    static NextLevelButtonRef nextLevelButtonWithTarget(Callback callback);
    static NextLevelButtonRef nextLevelButtonWithTarget(Callback callback, const std::string& withLabelText);
    using MenuButton::MenuButton;

    static void createLabelWithFont(const std::string& font, const std::string& andText, int withArrowOrientation,
                                    engine::Node& andPlaceItOnSprite);

    void showWithDelay(float seconds);
    void show() { showWithDelay(0); }
    void hide();
    void hideInstantly();
    void activate() override;
    void block() { m_blocked = true; }
    void unblock() { m_blocked = false; }
    bool isBlocked() const { return m_blocked; }
    std::string className() const override { return "NextLevelButton"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    // Builds a body button of class T with its label and arrow.
    template <class T>
    static std::shared_ptr<T> makeBody(Callback callback, const std::string& text, int arrow)
    {
        auto [normal, selected] = bodySprites(text, arrow);
        return std::make_shared<T>(normal, selected, nullptr, std::move(callback));
    }
    // What the three differ in.
    virtual float firstWobbleAngle() const { return -kWobbleAngle; }
    virtual float hiddenY() const { return -40; }
    virtual void sendEvent();

private:
    static std::pair<engine::NodeRef, engine::NodeRef> bodySprites(const std::string& text, int arrow);
    bool m_blocked = true;
};

} // namespace play
