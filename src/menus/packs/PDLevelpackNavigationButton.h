// A page arrow of the paged screens: fades out when there is no page that
// way and is disabled at once, so a fading arrow cannot be pressed.
#pragma once

#include "frame/ui/MenuButton.h"

class PDLevelpackNavigationButton;
using PDLevelpackNavigationButtonRef = std::shared_ptr<PDLevelpackNavigationButton>;

class PDLevelpackNavigationButton final : public MenuButton {
public:
    static constexpr const char* kNextImage = "levelselect_button_next";
    static constexpr const char* kPreviousImage = "levelselect_button_prev";
    static constexpr float kFadeSeconds = 0.5f;

    static PDLevelpackNavigationButtonRef nextPageButtonWithTarget(Callback callback);
    static PDLevelpackNavigationButtonRef previousPageButtonWithTarget(Callback callback);
    // Sheet frame "<image>.png" for this device, the pressed one highlighted.
    static PDLevelpackNavigationButtonRef buttonWithImage(const std::string& image, Callback callback);

    using MenuButton::MenuButton;

    void hide();
    void show();
    bool isHidden() const { return m_hidden; }

    std::string className() const override { return "PDLevelpackNavigationButton"; }
    void dumpState(nlohmann::json& state) const override;

private:
    bool m_hidden = false;
};
