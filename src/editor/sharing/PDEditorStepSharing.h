// The upload step: repacks the saved level without its photo on a worker,
// puts it on the storage service as a public object, asks the short-link
// service for a short form of the product-site address carrying the level
// link, and hands the short link to the editor. Any failure (settings
// missing, refused, not answered, an unusable reply) ends in the upload error
// alert and goes back to the actions; the saved level is never touched.
#pragma once

#include "editor/sharing/PDLevelUploader.h"
#include "editor/steps/PDEditorStep.h"
#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorLoadingPopup.h"
#include "platform/ui/AlertView.h"

#include <memory>
#include <string>

class PDEditorStepSharing final : public PDEditorStep, public platform::AlertViewDelegate {
public:
    static constexpr int kLoadingPopupTag = 104;
    static constexpr int kDonePopupTag = 105;
    // The next step follows this many done-popup show times after it shows.
    static constexpr float kNextStepShare = 5.1f;
    static constexpr const char* kEditorUUIDKey = "editor_UUID";

    ~PDEditorStepSharing() override;
    void init() override;
    float showWithDuration(float duration) override;
    void onExit() override;

    // The installation's editor id, made once and kept in the user defaults.
    static std::string getEditorsUUID();
    // The upload form of a saved level: its line art, thumbnail, date and
    // theme with the given names, without the photo. None when the file does
    // not read as a level.
    static std::optional<std::string> repackLevel(const std::string& path, const std::string& levelName,
                                                  const std::string& authorName);

    void uploadLevelDataToServer(std::string data);
    void setProgress(float fraction);
    void cancelRequests();
    bool requestInProgress() const { return m_uploader && m_uploader->running(); }
    const std::string& filenameOnServer() const { return m_filenameOnServer; }

    PDEditorLoadingPopupRef getLoadingPopup() const { return getChildByTag<PDEditorLoadingPopup>(kLoadingPopupTag); }
    PDEditorDonePopupRef getDonePopup() const { return getChildByTag<PDEditorDonePopup>(kDonePopupTag); }

    void gotoNextStep() { postShowNextStep(); }
    void gotoPreviousStep() { postShowPreviousStep(); }

    // AlertViewDelegate
    void didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex) override;

    std::string className() const override { return "PDEditorStepSharing"; }

private:
    std::string currentLevelPath() const;
    std::string canvasRepack();
    void linkReceived(const std::string& link);
    void showUploadError(const std::string& reason);

    std::unique_ptr<PDLevelUploader> m_uploader;
    std::string m_filenameOnServer;
    // Bumped by every showing and every cancel, so a late repack is dropped.
    std::shared_ptr<int> m_showing = std::make_shared<int>(0);
};
