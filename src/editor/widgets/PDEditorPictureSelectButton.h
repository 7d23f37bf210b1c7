// The large button of a picture source (camera, library, saved levels): an
// icon over a multi-line label; it fades in and out with all its parts.
#pragma once

#include "frame/ui/MenuButton.h"

class PDEditorPictureSelectButton;
using PDEditorPictureSelectButtonRef = std::shared_ptr<PDEditorPictureSelectButton>;

class PDEditorPictureSelectButton : public MenuButton {
public:
    static constexpr const char* kFrame = "editor_usepicture_button.png";
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr int kIconTag = 1;
    static constexpr int kLabelTag = 2;

    // The icon comes from the loaded sheets, or from a file without the flag.
    static PDEditorPictureSelectButtonRef buttonWithIconImage(const std::string& icon, const std::string& label,
                                                              Callback callback, bool useImageFromAtlas = true);
    using MenuButton::MenuButton;

    void show();
    void hide();
    void makeButtonVisible() { setVisible(true); }
    void makeButtonInvisible() { setVisible(false); }
    std::string className() const override { return "PDEditorPictureSelectButton"; }
};
