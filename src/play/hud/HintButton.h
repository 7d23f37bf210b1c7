// The hint button at the bottom edge: "Solve (n)", or an offer to buy more
// when none are left.
#pragma once

#include "frame/ui/MenuButton.h"

#include <string>

namespace play {

class HintButton;
using HintButtonRef = std::shared_ptr<HintButton>;

class HintButton : public MenuButton {
public:
    static constexpr int kLabelTag = 2;
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kLabelWidthShare = 0.68f;

    // Made as T, so a subclass asking gets an instance of itself.
    template <class T = HintButton>
    static std::shared_ptr<T> buttonWithTarget(Callback callback)
    {
        auto [normal, selected] = makeSprites();
        auto b = std::make_shared<T>(normal, selected, nullptr, std::move(callback));
        b->initLabel();
        return b;
    }
    using MenuButton::MenuButton;

    void show();
    void hide();
    void hideQuick();
    void setText(const std::string& text);
    virtual void setHintsNumber(unsigned n);
    std::string text() const;
    std::string className() const override { return "HintButton"; }

protected:
    void initLabel();

private:
    static std::pair<engine::NodeRef, engine::NodeRef> makeSprites();
};

} // namespace play
