// The editor's first step: take a photo with the camera, pick one from the
// library (or drop a picture file on the window), or play the levels made
// already. A chosen photo becomes line art under a processing popup; the
// result goes to the editor and the test play follows at once.
#pragma once

#include "editor/lineart/PDImageFilters.h"
#include "editor/steps/PDEditorStep.h"
#include "platform/picker/PickResult.h"

class PDEditorProcessingPopup;
class PDEditorDonePopup;

class PDEditorStepImageSelection final : public PDEditorStep, public PDImageFiltersTarget {
public:
    static constexpr int kMenuTag = 102;
    static constexpr int kCameraTag = 104;
    static constexpr int kLibraryTag = 105;
    static constexpr int kPlayLevelsTag = 108;
    static constexpr int kProcessingPopupTag = 106;
    static constexpr int kDonePopupTag = 107;
    static constexpr float kPickedPhotoRate = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kCameraIcon = "editor_usepicture_camera_icon.png";
    static constexpr const char* kLibraryIcon = "editor_usepicture_library_icon.png";
    static constexpr const char* kPlayLevelsIcon = "editor_button_icon_play.png";
    static constexpr const char* kRouterBackground = "background_desk_architect";

    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void onExit() override;

    void cameraPickedAsSource();
    void libraryPickedAsSource();
    void playLevelsButtonClicked();
    // What the picker (or a drop on the window) answers.
    void imagePickerControllerDidFinish(const platform::PickResult& result);
    void startFilteringImage(EditorImageRef image, float withFilterRate, bool saveOriginalToLibrary);
    void imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& result) override;
    void imageFilteringFailed(const PDImageFilterResult& result) override;
    void nextButtonClicked() { postShowNextStep(); }

    void showPictureSourcePicker();
    void hidePictureSourcePicker();
    void showProcessingPopup();
    void showProcessingPopupWithText(const std::string& text);
    void hideProcessingPopup();
    bool isFiltering() const { return m_filtering; }

    std::string className() const override { return "PDEditorStepImageSelection"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void acceptDrops(bool on);
    std::shared_ptr<PDEditorProcessingPopup> processingPopup() const;

    bool m_filtering = false;
};
