// The tilted play button of a pack card.
#pragma once

#include "frame/ui/MenuButton.h"

// Create it through playButtonWithTarget(): the inherited constructors add no label, tilt or
// scale.
class PDLevelpackCardPlayButton final : public MenuButton {
public:
    static constexpr const char* kImage = "menu_button_play.png";
    // The font and text key are read by the label helper in the source file, which uses them for
    // both the normal and the pressed sprite.
    static constexpr const char* kFont = "myriadpro_bold_48.fnt";
    static constexpr const char* kTextKey = "main_menu_button_play";
    static constexpr float kRotation = -8;
    static constexpr float kScale = 0.9f;

    static MenuButtonRef playButtonWithTarget(Callback callback);
    using MenuButton::MenuButton;
    std::string className() const override { return "PDLevelpackCardPlayButton"; }
};
