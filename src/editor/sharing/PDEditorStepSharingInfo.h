// The sharing-info step: the name form again, titled for sharing and filled
// with the names stored in the level's file. Confirming marks the level
// edited when either name changed (so it is saved again, as a new file,
// before the upload) and decides whether the step machine sends the author
// through the saving step first.
#pragma once

#include "editor/saving/PDEditorStepSavingInfo.h"

class PDEditorStepSharingInfo final : public PDEditorStepSavingInfo {
public:
    bool saveBeforeSharing() const override { return m_useSaveBeforeSharing; }
    void resetSaveBeforeSharingState() override { m_useSaveBeforeSharing = false; }

    void setupView() override;
    void didFinishEnteringLevelName(const std::string& levelName, const std::string& authorName,
                                    PDEditorSaveLevelHDViewController& form) override;
    void canceledEnteringLevelNameInController(PDEditorSaveLevelHDViewController& form) override;
    // A level not saved as it is now is saved on the way to the upload.
    void nextButtonClicked();

    void dumpState(nlohmann::json& state) const override;
    std::string className() const override { return "PDEditorStepSharingInfo"; }

private:
    bool m_useSaveBeforeSharing = false;
};
