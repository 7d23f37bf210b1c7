// The theme step's button that opens the theme menu: slides up into place
// and drops away when hidden.
#pragma once

#include "editor/widgets/PDEditorMenuButton.h"

class PDEditorSetThemeButton;
using PDEditorSetThemeButtonRef = std::shared_ptr<PDEditorSetThemeButton>;

class PDEditorSetThemeButton : public PDEditorMenuButton {
public:
    static constexpr const char* kFrame = "editor_settheme_button.png";
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr const char* kLabelKey = "editor_set_theme_button";
    static constexpr float kThemeLabelWidthShare = 0.7f;
    static constexpr engine::Vec2 kThemeLabelAt{0.5f, 0.45f};

    static PDEditorSetThemeButtonRef buttonWithTarget(Callback callback);
    // The label is a text, already localised; there is no icon to show.
    static PDEditorSetThemeButtonRef buttonWithIconImage(const std::string& icon, const std::string& label,
                                                         Callback callback);
    using PDEditorMenuButton::PDEditorMenuButton;

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    std::string className() const override { return "PDEditorSetThemeButton"; }
};
