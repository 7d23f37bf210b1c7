/*
 * Builds a button with a fitted, localized label and parks it below the window's bottom edge.
 * show() later raises it into view, so the caller has to call that once the button should appear.
 */
#include "menus/main/PDShareThisAppButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

namespace {
constexpr engine::Vec2 kTabletLabel{139, 32}, kPhoneLabel{69.5f, 16};
constexpr float kTabletLabelWidth = 218, kPhoneLabelWidth = 109;
} // namespace

PDShareThisAppButtonRef PDShareThisAppButton::buttonWithTarget(Callback callback)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected);
    auto button = std::make_shared<PDShareThisAppButton>(normal, selected, nullptr, std::move(callback));
    engine::Size win = engine::Director::shared().getWinSize();
    engine::Size size = button->getContentSize();
    button->setAnchorPoint({0.5f, 0});
    // With the anchor at the bottom centre, a y of minus the height puts the top edge exactly on
    // the window's bottom edge. A 200-point-wide button in a 1024-point window is centred at 1024
    // - 90 = 934.
    button->setPosition(win.width - kRightInset * size.width, -size.height);

    bool tablet = PDHelper::currentDeviceIsiPad();
    auto label = MenuArt::label(kFont, LocalizationHelper::localizeString(kTextKey));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(tablet ? kTabletLabel : kPhoneLabel);
    float maxWidth = tablet ? kTabletLabelWidth : kPhoneLabelWidth;
    float w = label->boundingBox().size.width;
    // The measured width already includes the current scale, so that scale is multiplied and not
    // replaced. On a tablet, 436 points of text at scale 1 shrink to 0.5.
    if (w > maxWidth) label->setScale(label->getScale() * maxWidth / w);
    button->addChild(label);
    return button;
}

void PDShareThisAppButton::show()
{
    // The target keeps the x from the moment of the call, so the button should be in its column
    // before this runs.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowDelay),
         engine::EaseOut::create(engine::MoveTo::create(kShowSeconds, {getPositionX(), 0}), kShowEaseRate)}));
}
