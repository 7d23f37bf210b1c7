/*
 * Adds a two-picture progress bar to the processing popup and keeps it in step with showing,
 * hiding and the fraction done. The base init makes the spinner and label first, then the bar
 * pictures are laid exactly over each other, the full one inside a clipping node. Progress moves
 * no picture; it only changes the width of the clip. The bars are faded here, next to the base's
 * own fades, and each show starts the bar from zero again.
 */
#include "editor/widgets/PDEditorLoadingPopup.h"

#include "engine/actions/ActionInterval.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"

#include <algorithm>

namespace {
constexpr engine::Vec2 kBarAt{0.5f, 0.1f};
constexpr float kLoadingLabelY = 0.22f;
} // namespace

PDEditorLoadingPopupRef PDEditorLoadingPopup::downloadPopup()
{
    auto popup = std::make_shared<PDEditorLoadingPopup>();
    popup->initWithSpriteFrame(kFrame);
    return popup;
}

void PDEditorLoadingPopup::initWithSpriteFrame(const std::string& frame)
{
    m_labelY = kLoadingLabelY;
    // The base init ends in the virtual setLabelTextTo, which lands in the override below, so the
    // label sits at 0.22 of the height from the start instead of the base's 0.18.
    PDEditorProcessingPopup::initWithSpriteFrame(frame);
    if (auto spinner = getChildByTag(kSpinnerTag))
        spinner->setPosition(spinner->getPosition() + engine::Vec2{0, PDHelper::convertPixelsToPoints(kSpinnerRaisePixels)});
    engine::Size size = getContentSize();
    auto empty = play::HUDArt::frame(kEmptyBarFrame);
    empty->setAnchorPoint({0.5f, 0.5f});
    empty->setPosition(kBarAt.x * size.width, kBarAt.y * size.height);
    addChild(empty, 0, kEmptyBarTag);
    auto clip = engine::ClippingNode::create({0, 0, 0, size.height});
    auto full = play::HUDArt::frame(kFullBarFrame);
    full->setAnchorPoint({0.5f, 0.5f});
    // The same centre as the empty bar, so the revealed part covers it exactly.
    full->setPosition(kBarAt.x * size.width, kBarAt.y * size.height);
    clip->addChild(full, 0, kFullBarTag);
    addChild(clip, 0, kClippingTag);
    // Must come after both addChild calls, since setProgress finds the nodes by tag and leaves the
    // clip alone if either is missing.
    setProgress(0);
}

engine::SpriteRef PDEditorLoadingPopup::getLoadingBar() const
{
    auto clip = getClippingMask();
    // The full bar hangs under the clip, not directly under the popup, so it takes two lookups.
    return clip ? clip->getChildByTag<engine::Sprite>(kFullBarTag) : nullptr;
}

void PDEditorLoadingPopup::setProgress(float progress)
{
    // Stored before the early return, so progress() holds the value even when there are no bars to
    // draw.
    m_progress = std::clamp(progress, 0.0f, 1.0f);
    auto empty = getLoadingEmptyBar();
    auto clip = getClippingMask();
    if (!empty || !clip) return;
    // In the popup's own space, so the clip moves and tilts with the popup.
    float left = empty->getPositionX() - empty->getContentSize().width / 2;
    // The region starts at the popup's left edge, so the gap before the bar is part of its width.
    // With a popup 400 wide and a bar 300 wide centred at 200, left is 50, and a progress of 0.5
    // gives 50 + 150 = 200, the middle of the bar.
    clip->setClippingRegion({0, 0, left + m_progress * empty->getContentSize().width, getContentSize().height});
}

void PDEditorLoadingPopup::setLabelTextTo(const std::string& text)
{
    m_labelY = kLoadingLabelY;
    PDEditorProcessingPopup::setLabelTextTo(text);
}

void PDEditorLoadingPopup::hideStatusBar()
{
    // Visibility is separate from opacity, so a later fadeBars does not bring the bars back.
    if (auto e = getLoadingEmptyBar()) e->setVisible(false);
    if (auto f = getLoadingBar()) f->setVisible(false);
}

void PDEditorLoadingPopup::fadeBars(float duration, uint8_t opacity)
{
    for (const auto& bar : {getLoadingEmptyBar(), getLoadingBar()}) {
        if (!bar) continue;
        // An older fade left running would fight the new one over the opacity.
        bar->stopAllActions();
        if (duration > 0) bar->runAction(engine::FadeTo::create(duration, opacity));
        else bar->setOpacity(opacity);
    }
}

float PDEditorLoadingPopup::showWithDuration(float duration)
{
    PDEditorProcessingPopup::showWithDuration(duration);
    // Progress set before the show is lost here, so callers report it afterwards.
    setProgress(0);
    fadeBars(duration, targetOpacity());
    return duration;
}

float PDEditorLoadingPopup::hideWithDuration(float duration)
{
    float d = PDEditorProcessingPopup::hideWithDuration(duration);
    fadeBars(duration, 0);
    return d;
}
