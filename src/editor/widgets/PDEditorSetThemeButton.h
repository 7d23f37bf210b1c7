// The kraft-paper button of the theme choice (and the test play's "new
// photo"): a label on one picture; it slides up into place and drops away.
#pragma once

#include "editor/widgets/PDEditorMenuButton.h"

class PDEditorSetThemeButton;
using PDEditorSetThemeButtonRef = std::shared_ptr<PDEditorSetThemeButton>;

class PDEditorSetThemeButton final : public PDEditorMenuButton {
public:
    static constexpr const char* kFrame = "editor_settheme_button.png";
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr const char* kLabelKey = "editor_set_theme_button";
    static constexpr float kLabelWidthShare = 0.7f;
    static constexpr float kLabelY = 0.45f;
    static constexpr float kHideEaseRate = 0.3f;

    // The theme button's own label.
    static PDEditorSetThemeButtonRef buttonWithTarget(Callback callback);
    // `label` is already localised; the icon is not shown.
    static PDEditorSetThemeButtonRef buttonWithIconImage(const std::string& icon, const std::string& label,
                                                         Callback callback);
    using PDEditorMenuButton::PDEditorMenuButton;

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    std::string className() const override { return "PDEditorSetThemeButton"; }
};
