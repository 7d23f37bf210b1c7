// The main menu's button into the level editor: the play picture with the
// editor's own text.
#pragma once

#include "frame/ui/MenuButton.h"

class PDEditorButton final : public MenuButton {
public:
    static constexpr const char* kImage = "menu_button_play.png";
    static constexpr const char* kFont = "myriadpro_bold_48.fnt";
    static constexpr const char* kTextKey = "editor_create";
    static constexpr float kLabelWidthShare = 0.8f;

    static std::shared_ptr<PDEditorButton> buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;
    std::string className() const override { return "PDEditorButton"; }
};
