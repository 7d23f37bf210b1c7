/*
 * Builds the cloud button with an icon on top and moves it in from the right. The caller first
 * sets the resting place with setFinalPosition(), which parks the button outside it, and then
 * calls show().
 */
#include "menus/main/PDiCloudMenuButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

namespace {
// Icon centres as shares of the button's size; a 100 by 100 tablet button has its icon at 52.74,
// 61.53.
constexpr engine::Vec2 kTabletIcon{0.5274f, 0.6153f}, kPhoneIcon{0.5172f, 0.625f};
}

std::shared_ptr<PDiCloudMenuButton> PDiCloudMenuButton::buttonWithTarget(Callback callback)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected);
    for (auto* s : {normal.get(), selected.get()})
        if (s->getTexture()) s->getTexture()->setAliasTexParameters();
    auto button = std::make_shared<PDiCloudMenuButton>(normal, selected, nullptr, std::move(callback));
    auto icon = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kIcon));
    icon->setAnchorPoint({0.5f, 0.5f});
    engine::Vec2 at = PDHelper::currentDeviceIsiPad() ? kTabletIcon : kPhoneIcon;
    engine::Size size = button->getContentSize();
    icon->setPosition(at.x * size.width, at.y * size.height);
    button->addChild(icon);
    return button;
}

void PDiCloudMenuButton::setFinalPosition(engine::Vec2 p)
{
    m_finalPosition = p;
    // Parks the button one full width to the right of its resting place, whatever its anchor is.
    setPosition(p.x + getContentSize().width, p.y);
}

void PDiCloudMenuButton::show()
{
    // The target is read when show() is called, so a later setFinalPosition() doesn't redirect a
    // slide already started.
    runAction(engine::Sequence::create({engine::DelayTime::create(kShowDelay),
                                        engine::EaseExponentialOut::create(engine::MoveTo::create(kShowSeconds, m_finalPosition))}));
}
