// The overlay that teaches the controls on the tutorial levels: a swipe, a
// two-finger turn, a closing message, spotlights on the HUD and, in Pro, on
// the group switch. It learns what happens in the level only through the
// game scene's calls and the "skipTutorialStep" notification.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "play/tutorial/TutorialHighlightDelegate.h"
#include "play/tutorial/TutorialOverlay.h"

#include <string>
#include <tuple>
#include <utility>

namespace play {

class Tutorial;
using TutorialRef = std::shared_ptr<Tutorial>;

class Tutorial final : public TutorialOverlay, public TutorialHighlightDelegate {
public:
    // Layers, one per step.
    static constexpr int kStepOneTag = 301;
    static constexpr int kStepTwoTag = 302;
    static constexpr int kStepThreeTag = 303;
    static constexpr int kStepFourTag = 304;
    static constexpr int kStepFiveTag = 305;
    // Step 1.
    static constexpr int kPathTag = 401;
    static constexpr int kFingertipTag = 402;
    static constexpr int kSmallPopupTag = 403;
    // Step 2.
    static constexpr int kFirstPopupTag = 500;
    static constexpr int kSecondPopupTag = 501;
    static constexpr int kFingersTag = 502;
    static constexpr int kRightFingerTag = 503;
    static constexpr int kLeftFingerTag = 504;
    static constexpr int kArrowsTag = 505;
    static constexpr int kLeftArrowTag = 506;
    static constexpr int kRightArrowTag = 507;
    // Step 3.
    static constexpr int kFinalPopupTag = 601;
    // A popup's text, inside the popup.
    static constexpr int kPopupTextTag = 1;
    // Highlights in layers 304 and 305.
    static constexpr int kHintTag = 1, kStarsTag = 2, kTimerTag = 3, kRestartTag = 4;
    static constexpr int kProTag = 1;

    static constexpr float kFadeTime = 0.5f;
    static constexpr float kStepThreeTime = 5.0f;
    static constexpr float kCompleteDelay = 0.7f;

    static TutorialRef create();
    // Makes this the overlay the game scene puts over its tutorial levels.
    static void install();

    Tutorial() = default;
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    void setCurrentStep(unsigned step) override { m_step = step; }
    unsigned currentStep() const { return m_step; }
    void startTutorial() override;
    void completeTutorial() override;
    void skipStep();
    void enableTappingForStepFour() override;
    void disableTappingForStepFour() override;
    void highlightIsOver(unsigned highlightNumber) override;
    void completeStepFourSendNotification();

    void onExit() override;
    std::string className() const override { return "Tutorial"; }

    // The key's text as a popup's text, for a popup of that bounding box.
    static engine::LabelBMFontRef createLabelWithText(const std::string& key, engine::Rect popupBox);

private:
    void init();
    void buildStepOne();
    void buildStepTwo();
    void buildStepThree();
    engine::NodeRef layer(int tag) const { return getChildByTag(tag); }
    engine::NodeRef node(int layerTag, int tag) const;
    engine::NodeRef popupText(int layerTag, int popupTag) const;
    // Runs `op` on this tutorial after `delay` seconds (0: next frame).
    void later(float delay, void (Tutorial::*op)());
    void startHighlight(int layerTag, int tag);
    std::weak_ptr<TutorialHighlightDelegate> asDelegate();
    void setTapping(bool enabled);

    void showStepOne();
    void completeStepOne();
    void showStepTwo();
    void showStepTwoSecondText();
    void showFingers();
    void hideFingers();
    void completeStepTwo();
    void showStepThree();
    void completeStepThree();
    void showStepFour();
    void completeStepFour();
    void showStepFive();
    void completeStepFive();

    unsigned m_step = 0;
};

} // namespace play
