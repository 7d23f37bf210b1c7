/*
 * Assembles the parts the settings screens have in common and provides the way off them. addTo
 * fills a screen from back to front and returns the title, so that the caller can hand it to
 * keepTitleClearOf together with the node made by backButton. The title must have its final text,
 * scale and place before that check, which works on the boxes as they are at that moment.
 */
#include "menus/common/SettingsFrame.h"

#include "engine/base/Director.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

#include <algorithm>

namespace {

// The title's lower-left corner; the phone's x follows the 568-point shift.
constexpr engine::Vec2 kTabletTitle{145, 608};
constexpr engine::Vec2 kPhoneTitle{55, 267};
// Long titles (German, Russian) are shrunk to stay on the card's header.
constexpr float kTabletTitleWidth = 734, kPhoneTitleWidth = 330;
constexpr float kTitleGap = 4;
// Share of the title's line height that must lie level with the button before the two count as
// colliding. With a 40-point line, up to 12 shared points are tolerated.
constexpr float kLineShare = 0.3f;

} // namespace

engine::LabelBMFontRef SettingsFrame::addTo(engine::Node& screen, const std::string& titleKey)
{
    engine::Size w = engine::Director::shared().getWinSize();
    screen.addChild(Background::backgroundWithImage(kBackground));
    auto card = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kCard));
    card->setPosition(w.width / 2, w.height / 2);
    screen.addChild(card, 0, kCardTag);

    bool tablet = PDHelper::currentDeviceIsiPad();
    auto title = MenuArt::label(kTitleFont, LocalizationHelper::localizeString(titleKey), {0, 0});
    BitmapLabelHelper::resizeLabel(*title, tablet ? kTabletTitleWidth : kPhoneTitleWidth);
    if (tablet) title->setPosition(kTabletTitle);
    else title->setPosition(PDHelper::getWidthForiPhoneWithShift(kPhoneTitle.x), kPhoneTitle.y);
    screen.addChild(title, 0, kTitleTag);
    return title;
}

BackButtonRef SettingsFrame::backButton(engine::MenuItem::Callback callback)
{
    auto back = BackButton::backButtonWithTarget(std::move(callback));
    back->setAnchorPoint({0, 1});
    back->setPosition(0, engine::Director::shared().getWinSize().height);
    return back;
}

// Compares the two bounding boxes as they stand, so title and button need parents whose
// coordinates agree, such as a menu placed at (0, 0) on the screen that holds the title.
void SettingsFrame::keepTitleClearOf(engine::Node& title, const engine::Node& backButton)
{
    engine::Rect t = title.boundingBox(), b = backButton.boundingBox();
    // The label's box holds the font's whole line; its letters fill the lower part.
    float across = std::min(t.maxY(), b.maxY()) - std::max(t.minY(), b.minY());
    bool overlap = t.minX() < b.maxX() && b.minX() < t.maxX() && across > kLineShare * t.size.height;
    // Moves by the distance between the left edges instead of setting x outright, which keeps the
    // result right for whatever anchor the title has. With the title's left edge at 55 and the
    // button's right edge at 70, the shift is 19 and the title then starts at 74.
    if (overlap) title.setPosition(title.getPositionX() + (b.maxX() + kTitleGap - t.minX()), title.getPositionY());
}

void SettingsFrame::goTo(int target)
{
    LoadingScene::sceneWithTargetScene(target, kBackground)->replaceRunningScene();
}
