// The test play: the canvas slides away and the line art is played once as
// a level on a random plane layout, in Normal mode with one group and no
// turn marker. After 5 s of play an auto-solve button is offered (once);
// a win offers the next step and a new photo.
#pragma once

#include "editor/level/PDEditorLevel.h"
#include "editor/steps/PDEditorStep.h"

class PDEditorStepTesting final : public PDEditorStep, public play::GameLevelDelegate {
public:
    static constexpr int kLevelHolderTag = 105;
    static constexpr int kLevelTag = 201;
    static constexpr int kProcessingPopupTag = 104;
    static constexpr int kMenuTag = 101;
    static constexpr int kNextButtonTag = 102;
    static constexpr int kAutoSolveButtonTag = 106;
    static constexpr int kRetakeButtonTag = 107;
    // The auto-solve button comes after more than this much play.
    static constexpr float kAutoSolveAfter = 5.0f;
    // Hiding always takes this long, whatever the step machine asks.
    static constexpr float kHideDuration = 1.5f;
    // The processing popup goes this long after the level is built.
    static constexpr float kPopupHideDelay = 0.85f;
    static constexpr engine::Vec2 kNextButtonAt{0.9f, 0.05f};
    static constexpr engine::Vec2 kRetakeButtonAt{0.5f, 0.05f};

    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    void useFilteredImageDirectly() override { m_useFilteredImageDirectly = true; }
    bool usesFilteredImageDirectly() const { return m_useFilteredImageDirectly; }

    void initializeLevel();
    void starLevelWithImage(const engine::Image& image);
    void update(float dt) override;

    // play::GameLevelDelegate
    void levelCompleted() override;

    void nextButtonClicked();
    void hintButtonClicked();
    void retakeImageButtonClicked();

    PDEditorLevelRef getCurrentLevel() const;
    void removeCurrentLevel();
    bool hintDisplayed() const { return m_hintDisplayed; }
    std::string className() const override { return "PDEditorStepTesting"; }

private:
    void showButton(int tag);
    void hideButton(int tag);
    void showProcessingPopup(const std::string& text);
    void hideProcessingPopup();

    bool m_useFilteredImageDirectly = false;
    bool m_hintDisplayed = false;
    // A level is being prepared or played in this showing.
    unsigned m_showing = 0;
};
