// The popup that shows while the editor works: a turning spinner over a
// label. It tips back and sinks into the screen as it hides and swings up as
// it shows, through three extra rotations in its own transform.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "frame/ui/PDUIElement.h"

#include <memory>
#include <string>

class PDEditorProcessingPopup;
using PDEditorProcessingPopupRef = std::shared_ptr<PDEditorProcessingPopup>;

class PDEditorProcessingPopup : public PDUIElement {
public:
    static constexpr const char* kFrame = "editor_processing_popup.png";
    static constexpr const char* kSpinnerFrame = "editor_processing_popup_icon.png";
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr const char* kDefaultTextKey = "editor_label_processing";
    static constexpr int kSpinnerTag = 1;
    static constexpr int kLabelTag = 101;
    static constexpr float kSpinnerStepDegrees = 30;
    static constexpr float kSpinnerStepSeconds = 0.075f;
    static constexpr float kTiltDegrees = 45;
    static constexpr float kSunkDepth = -270;
    static constexpr float kTiltSeconds = 2;
    static constexpr float kLabelWidthShare = 0.65f;
    // Steps place their popups this share of the popup's height above the centre.
    static constexpr float kRaiseShare = 0.064f;

    static PDEditorProcessingPopupRef processingPopup();
    PDEditorProcessingPopup() = default;
    virtual void initWithSpriteFrame(const std::string& frame);

    virtual void setLabelTextTo(const std::string& text);
    engine::LabelBMFontRef getLabel() const { return getChildByTag<engine::LabelBMFont>(kLabelTag); }
    void rotateLoadingSpinningCircle();

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;

    float rotationX() const { return m_rotationX; }
    void setRotationX(float degrees) { m_rotationX = degrees; }
    float rotationY() const { return m_rotationY; }
    void setRotationY(float degrees) { m_rotationY = degrees; }
    float rotationZ() const { return m_rotationZ; }
    void setRotationZ(float degrees) { m_rotationZ = degrees; }

    // The node's transform with the three tilts after the translation.
    engine::Mat4 nodeToParentTransform() const override;

    // The window centre, raised by a share of the popup's height.
    void placeInWindowCentre();

    std::string className() const override { return "PDEditorProcessingPopup"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    // Fades a child by tag, if there is one.
    void fadeChild(int tag, float duration, uint8_t opacity);
    float m_labelY = 0.18f;

private:
    void tilt(float fromX, float toX, float fromZ, float toZ);
    float m_rotationX = 0, m_rotationY = 0, m_rotationZ = 0;
};
