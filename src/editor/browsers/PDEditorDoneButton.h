// The browsers' labelled button without an icon ("Done" in delete mode,
// "Create a level"): the theme button's picture, but it fades in and out
// where it stands instead of sliding.
#pragma once

#include "editor/menus/PDEditorSetThemeButton.h"

#include <optional>
#include <string>

class PDEditorDoneButton;
using PDEditorDoneButtonRef = std::shared_ptr<PDEditorDoneButton>;

class PDEditorDoneButton final : public PDEditorSetThemeButton {
public:
    static constexpr const char* kDefaultLabelKey = "editor_load_level_done_button";

    // `label` is already localised; without one the button reads "Done".
    static PDEditorDoneButtonRef buttonWithTarget(Callback callback, const std::optional<std::string>& label = {});
    using PDEditorSetThemeButton::PDEditorSetThemeButton;

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    std::string className() const override { return "PDEditorDoneButton"; }
};
