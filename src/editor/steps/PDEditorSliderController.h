// The editor's slider panel: a title, "min" and "max" at the ends of a
// scroll area and the knob. It slides up into place and drops away; when
// the knob is released it tells its delegate the value, 0 to 1.
#pragma once

#include "editor/steps/PDEditorSliderControllerButton.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/ui/PDUIElement.h"

#include <memory>
#include <string>

class PDEditorSliderControllerDelegate {
public:
    virtual ~PDEditorSliderControllerDelegate() = default;
    virtual void sliderControllerWithTag(int tag, float changedItsValueTo) = 0;
};

class PDEditorSliderController;
using PDEditorSliderControllerRef = std::shared_ptr<PDEditorSliderController>;

class PDEditorSliderController final : public PDUIElement, public PDEditorSliderControllerButtonDelegate {
public:
    static constexpr const char* kFrame = "editor_slider_controller_panel.png";
    static constexpr const char* kScrollAreaFrame = "editor_slider_controller_scroll_area.png";
    static constexpr const char* kTitleFont = "myriadpro_bold_greygb_60.fnt";
    static constexpr const char* kEndFont = "trophies_hud_comment.fnt";
    static constexpr const char* kDefaultTitleKey = "editor_eraser_size";
    static constexpr int kKnobTag = 101;
    static constexpr int kTitleTag = 102;
    static constexpr int kMinLabelTag = 103;
    static constexpr int kMaxLabelTag = 104;
    // Shares of the panel's size.
    static constexpr float kTitleScale = 0.4f;
    static constexpr engine::Vec2 kTitlePosition{0.09f, 0.64f};
    static constexpr engine::Vec2 kAreaPosition{0.5f, 0.46f};
    static constexpr engine::Vec2 kKnobPosition{0.12f, 0.46f};
    static constexpr float kDragZoneShare = 0.762f;
    static constexpr float kEndInset = 0.02f;
    static constexpr float kEndHeight = 0.42f;
    static constexpr float kHideEaseRate = 0.3f;

    // Texts already localised.
    static PDEditorSliderControllerRef controllerWithLabel(const std::string& label, const std::string& minLabel,
                                                           const std::string& maxLabel);
    PDEditorSliderController() = default;

    void setLabel(const std::string& text);
    void setMinLabel(const std::string& min, const std::string& maxLabel);
    void setSliderValue(float value);
    float sliderValue() const;
    PDEditorSliderControllerButtonRef knob() const { return getChildByTag<PDEditorSliderControllerButton>(kKnobTag); }

    void setDelegate(std::weak_ptr<PDEditorSliderControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    bool hasDelegate() const { return !m_delegate.expired(); }

    // The knob's report, passed on with the slider's tag.
    void sliderControllerChangedItsValueTo(float value) override;

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    void onExit() override;
    std::string className() const override { return "PDEditorSliderController"; }

private:
    void build();

    std::weak_ptr<PDEditorSliderControllerDelegate> m_delegate;
};
