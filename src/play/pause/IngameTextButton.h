// A text button of the pause menu (continue, level select, level-pack
// select, main menu): the menu button picture with a localised label, which
// is always its last child so the menu's fades can find it.
#pragma once

#include "frame/ui/MenuButton.h"

#include <string>

namespace play {

class IngameTextButton;
using IngameTextButtonRef = std::shared_ptr<IngameTextButton>;

class IngameTextButton final : public MenuButton {
public:
    static constexpr const char* kFont = "trophies_hud_title.fnt";
    static constexpr float kLabelWidthShare = 0.8f;

    static IngameTextButtonRef buttonWithLabelKey(const std::string& key, Callback callback);
    using MenuButton::MenuButton;

    engine::NodeRef label() const;
    std::string className() const override { return "IngameTextButton"; }
};

} // namespace play
