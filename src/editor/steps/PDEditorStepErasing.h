// The last editing step: the author rubs unwanted lines off the canvas with
// a finger, sets the brush on a slider and can undo every stroke since the
// last filtering at once. "Play" goes to the test play.
#pragma once

#include "editor/steps/PDEditorSliderController.h"
#include "editor/steps/PDEditorStep.h"
#include "editor/steps/PDEditorTouchHandler.h"
#include "editor/steps/PDEditorUndoButton.h"

class PDEditorHint;

class PDEditorStepErasing final : public PDEditorStep,
                                  public PDEditorSliderControllerDelegate,
                                  public PDEditorTouchHandlerDelegate {
public:
    static constexpr int kMenuTag = 101;
    static constexpr int kSliderTag = 102;
    static constexpr int kUndoTag = 103;
    static constexpr int kHintTag = 104;
    static constexpr int kPlayTag = 105;
    static constexpr float kStartBrushScale = 0.75f;
    // The slider's 0 to 1 gives brush scales 0.1 to 1.0.
    static constexpr float kBrushSpan = 0.9f;
    static constexpr float kSmallestBrush = 0.1f;
    // Standard touches after the buttons and the slider, which claim theirs first.
    static constexpr int kTouchPriority = 1;
    static constexpr float kControlsSeconds = 0.5f;
    static constexpr engine::Vec2 kSliderAnchor{0.5f, 0.544f};
    static constexpr float kBottomY = 0.05f, kPlayX = 0.9f;

    static float brushScaleForSliderValue(float value) { return value * kBrushSpan + kSmallestBrush; }

    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void onExit() override;

    void sliderControllerWithTag(int tag, float changedItsValueTo) override;
    void touchStarted() override;
    void touchAppearedAtPoint(engine::Vec2 point) override {}
    void touchAppearedAtPoint(engine::Vec2 point, engine::Vec2 withPreviousLocationAtPoint) override;
    void touchEnded() override;

    void undoButtonClicked();
    void undoButtonUsed();
    void undoStepAdded();
    void showUndoButton();
    void hideUndoButton();
    void nextButtonClicked();

    PDEditorUndoButtonRef getUndoButton() const;
    std::shared_ptr<PDEditorHint> getHint() const;
    PDEditorSliderControllerRef getSlider() const { return getChildByTag<PDEditorSliderController>(kSliderTag); }
    const PDEditorTouchHandler& touchHandler() const { return *m_touchesHandler; }
    float brushScale() const { return m_brushScale; }
    unsigned undoSteps() const { return m_undoSteps; }

    std::string className() const override { return "PDEditorStepErasing"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void registerTouches(bool on);

    std::unique_ptr<PDEditorTouchHandler> m_touchesHandler = std::make_unique<PDEditorTouchHandler>();
    float m_brushScale = kStartBrushScale;
    unsigned m_undoSteps = 0;
    bool m_registered = false;
};
