/*
 * Builds the next and back buttons from one frame picture, with a text and an arrow laid on both
 * the normal and the selected sprite. Both public factories end in make, where the next flag picks
 * the default text, the arrow and the side each part stands on.
 */
#include "editor/steps/PDEditorStepNavigationButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

namespace {
// Tablet and phone side by side.
constexpr float kTabletLabelWidth = 128, kPhoneLabelWidth = 64;
// Shares of the sprite's width. The two layouts mirror each other about the middle (0.41 + 0.59 =
// 1, 0.81 + 0.19 = 1), so the arrow stands right of the label on next and left of it on back.
constexpr float kNextLabelX = 0.41f, kNextArrowX = 0.81f;
constexpr float kBackLabelX = 0.59f, kBackArrowX = 0.19f;
constexpr float kPartsY = 0.45f;
constexpr float kArrowScale = 0.95f;

void decorate(engine::Node& sprite, const std::string& text, bool next)
{
    engine::Size size = sprite.getContentSize();
    auto label = play::HUDArt::label(text, PDEditorStepNavigationButton::kFont);
    BitmapLabelHelper::resizeLabel(*label, play::HUDArt::dv(kTabletLabelWidth, kPhoneLabelWidth));
    label->setPosition((next ? kNextLabelX : kBackLabelX) * size.width, kPartsY * size.height);
    sprite.addChild(label);
    auto arrow = play::HUDArt::frame(next ? PDEditorStepNavigationButton::kRightArrow
                                          : PDEditorStepNavigationButton::kLeftArrow);
    arrow->setScale(kArrowScale);
    arrow->setPosition((next ? kNextArrowX : kBackArrowX) * size.width, kPartsY * size.height);
    sprite.addChild(arrow);
}

} // namespace

PDEditorStepNavigationButtonRef PDEditorStepNavigationButton::make(Callback callback, const std::string& label, bool next)
{
    auto sprites = spritesFromFrame(kFrame, false);
    std::string text = label.empty() ? LocalizationHelper::localizeString(next ? kNextKey : kBackKey) : label;
    // Each call makes its own label and arrow, so the button keeps them whichever of the two
    // sprites is showing.
    decorate(*sprites.normal, text, next);
    decorate(*sprites.selected, text, next);
    auto button = std::make_shared<PDEditorStepNavigationButton>(sprites.normal, sprites.selected, std::move(callback));
    // The inherited constructors take no direction and m_next starts as true, so without this line
    // a back button would answer true to isNextButton().
    button->m_next = next;
    return button;
}

PDEditorStepNavigationButtonRef PDEditorStepNavigationButton::nextStepButtonWithTarget(Callback callback,
                                                                                       const std::string& label)
{
    return make(std::move(callback), label, true);
}

PDEditorStepNavigationButtonRef PDEditorStepNavigationButton::previousStepButtonWithTarget(Callback callback,
                                                                                           const std::string& label)
{
    return make(std::move(callback), label, false);
}

float PDEditorStepNavigationButton::showWithDuration(float duration) { return slideIn(duration); }

float PDEditorStepNavigationButton::hideWithDuration(float duration) { return slideOut(duration); }

void PDEditorStepNavigationButton::completeHidingAnimation()
{
    setVisible(false);
    setPosition(hiddenPosition());
}
