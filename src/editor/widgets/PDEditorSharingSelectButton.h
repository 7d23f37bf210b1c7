// The big icon button of the action selection and the social sharing: an
// icon over a label, with a tick that marks a way already used.
#pragma once

#include "editor/widgets/PDEditorPictureSelectButton.h"

class PDEditorSharingSelectButton;
using PDEditorSharingSelectButtonRef = std::shared_ptr<PDEditorSharingSelectButton>;

class PDEditorSharingSelectButton final : public PDEditorPictureSelectButton {
public:
    static constexpr const char* kDoneMarkerFrame = "editor_share_done_icon.png";
    static constexpr int kDoneMarkerTag = 10;

    // The description is kept for the caller; the button does not show it.
    static PDEditorSharingSelectButtonRef buttonWithIconImage(const std::string& icon, const std::string& label,
                                                              const std::string& description, Callback callback,
                                                              bool useImageFromAtlas = true);
    using PDEditorPictureSelectButton::PDEditorPictureSelectButton;

    void markAsCompleted();
    void markAsUncompleted();
    bool isCompleted() const;
    engine::NodeRef getCompletedMarker() const { return getChildByTag(kDoneMarkerTag); }
    std::string className() const override { return "PDEditorSharingSelectButton"; }
};
