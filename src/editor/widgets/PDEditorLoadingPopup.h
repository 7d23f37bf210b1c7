// The processing popup with a progress bar under the spinner: the full bar
// shows through a clipping node from its left end to the fraction done.
#pragma once

#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"

class PDEditorLoadingPopup;
using PDEditorLoadingPopupRef = std::shared_ptr<PDEditorLoadingPopup>;

class PDEditorLoadingPopup final : public PDEditorProcessingPopup {
public:
    static constexpr const char* kEmptyBarFrame = "editor_processing_popup_loadingbar_empty";
    static constexpr const char* kFullBarFrame = "editor_processing_popup_loadingbar_full";
    // This tag is searched for among the clip's children, the next two among the popup's own.
    // Those two must also differ from the base's spinner tag 1 and label tag 101.
    static constexpr int kFullBarTag = 2;
    static constexpr int kEmptyBarTag = 3;
    static constexpr int kClippingTag = 4;
    // Given in pixels and converted to points before it is added to the spinner's position.
    static constexpr float kSpinnerRaisePixels = 9;

    static PDEditorLoadingPopupRef downloadPopup();
    void initWithSpriteFrame(const std::string& frame) override;

    // Clamped to [0, 1].
    void setProgress(float progress);
    // The last clamped value, which drops back to 0 on every show.
    float progress() const { return m_progress; }
    void setLabelTextTo(const std::string& text) override;
    // Hides the two bar pictures but keeps them in the tree, so setProgress still works on them.
    void hideStatusBar();

    std::shared_ptr<engine::ClippingNode> getClippingMask() const
    {
        return getChildByTag<engine::ClippingNode>(kClippingTag);
    }
    engine::SpriteRef getLoadingBar() const;
    engine::SpriteRef getLoadingEmptyBar() const { return getChildByTag<engine::Sprite>(kEmptyBarTag); }

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    std::string className() const override { return "PDEditorLoadingPopup"; }

private:
    void fadeBars(float duration, uint8_t opacity);
    // Only a record for progress(); what is drawn depends on the clip's region, so change both
    // together through setProgress.
    float m_progress = 0;
};
