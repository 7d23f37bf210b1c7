/*
 * Shows a level name on one of two panels and slides the whole node in from below the bottom edge
 * and back out. Both panels are built at the start, and setName() picks between them by the width
 * of the text. Showing and hiding only move the node, so the name can be set before or after
 * either.
 */
#include "play/hud/HUDLevelNamePopup.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {

constexpr float kShowTime = 0.8f;
constexpr float kHideTime = 0.4f;
constexpr float kHiddenY = -200;

} // namespace

HUDLevelNamePopupRef HUDLevelNamePopup::popup()
{
    auto p = std::make_shared<HUDLevelNamePopup>();
    auto panel = HUDArt::frame("level_name_panel.png");
    p->addChild(panel, 0, kPanelTag);
    auto wide = HUDArt::frame("level_name_panel_wide.png");
    wide->setVisible(false);
    p->addChild(wide, 0, kWidePanelTag);
    bool big = HUDArt::tablet() || HUDArt::doubleDensity();
    auto label = HUDArt::label("Level Name", big ? HUDArt::kWhite24 : HUDArt::kWhite28);
    label->setPosition(0, HUDArt::dv(-2, -1));
    p->addChild(label, 0, kLabelTag);
    p->setPosition(HUDArt::centredX(513, 240), HUDArt::dv(-200, -100));
    return p;
}

void HUDLevelNamePopup::setName(const std::string& text)
{
    auto label = getChildByTag<engine::LabelBMFont>(kLabelTag);
    if (!label) return;
    // Undoes the shrinking done for an earlier name, so the new text is measured at full size.
    label->setScale(1);
    label->setString(text);
    float w = HUDArt::width(*label);
    // On a tablet a name 300 wide exceeds 248 and takes the wide panel, while one of exactly 248
    // keeps the narrow one.
    bool wide = w > HUDArt::dv(248, 124);
    if (auto n = getChildByTag(kPanelTag)) n->setVisible(!wide);
    if (auto n = getChildByTag(kWidePanelTag)) n->setVisible(wide);
    BitmapLabelHelper::resizeLabel(*label, HUDArt::dv(382, 191));
}

void HUDLevelNamePopup::showWithDelay(float seconds)
{
    // Also cancels an earlier show that is still waiting out its delay.
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds),
         engine::EaseBackOut::create(engine::MoveTo::create(kShowTime, {getPositionX(), HUDArt::dv(64, 32)}))}));
}

void HUDLevelNamePopup::hide()
{
    stopAllActions();
    runAction(engine::EaseOut::create(engine::MoveTo::create(kHideTime, {getPositionX(), kHiddenY}), 1.0f));
}

} // namespace play
