// How thick the line art is: one slider sets the edge radius, every release
// filters the original photo again and shows the result on the canvas
// (erasures are lost); "next" goes on to the theme.
#pragma once

#include "editor/lineart/PDImageFilters.h"
#include "editor/steps/PDEditorSliderController.h"
#include "editor/steps/PDEditorStep.h"

class PDEditorStepFilterAdjusting final : public PDEditorStep,
                                          public PDImageFiltersTarget,
                                          public PDEditorSliderControllerDelegate {
public:
    static constexpr int kMenuTag = 100;
    static constexpr int kSliderTag = 101;
    static constexpr int kProcessingPopupTag = 102;
    static constexpr int kNextTag = 103;
    static constexpr int kDonePopupTag = 104;
    static constexpr float kControlsSeconds = 0.5f;
    // The slider's 0 to 1 covers radii 0.2 to 3.8; its middle is the default 2.0.
    static constexpr float kMiddleRate = 2.0f;
    static constexpr float kRateSpan = 1.8f;
    static constexpr float kLowestRate = 0.2f;
    static constexpr engine::Vec2 kSliderAnchor{0.5f, 0.544f};
    static constexpr float kSliderY = 0.05f, kNextX = 0.9f;

    static float getFilterValueFromControllerValue(float value) { return (2 * value - 1) * kRateSpan + kMiddleRate; }
    static float getControllerValueFromFilterValue(float rate) { return (rate - kLowestRate) / (2 * kRateSpan); }

    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void onExit() override;

    void sliderControllerWithTag(int tag, float changedItsValueTo) override;
    void imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& result) override;
    void imageFilteringFailed(const PDImageFilterResult& result) override;
    void nextButtonClicked();

    void showPopup(int tag);
    void hidePopup(int tag);
    void showFilterRateController();
    void hideFilterRateController();
    void showNextButton();
    void hideNextButton();
    PDEditorSliderControllerRef getSlider() const { return getChildByTag<PDEditorSliderController>(kSliderTag); }
    bool isFiltering() const { return m_filtering; }

    std::string className() const override { return "PDEditorStepFilterAdjusting"; }
    void dumpState(nlohmann::json& state) const override;

private:
    bool m_filtering = false;
};
