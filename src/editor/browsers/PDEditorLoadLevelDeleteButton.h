// The red cross on a level's thumbnail in delete mode. It takes a touch on
// it before the thumbnail's own touch area and keeps it.
#pragma once

#include "frame/ui/PDInvisibleButton.h"

class PDEditorLoadLevelDeleteButton;
using PDEditorLoadLevelDeleteButtonRef = std::shared_ptr<PDEditorLoadLevelDeleteButton>;

class PDEditorLoadLevelDeleteButton final : public PDInvisibleButton {
public:
    static constexpr const char* kFrame = "editor_level_thumbnail_close_button.png";
    static constexpr int kTouchPriority = -249;
    static constexpr float kFadeSeconds = 0.5f;

    static PDEditorLoadLevelDeleteButtonRef buttonWithTarget(Callback click);

    bool initAsButton() override;
    void listenToTouches() override;
    void onEnter() override;

    void showWithEasing();
    void hideWithEasing();
    void hideInstantly();

    std::string className() const override { return "PDEditorLoadLevelDeleteButton"; }
};
