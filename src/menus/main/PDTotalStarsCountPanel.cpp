#include "menus/main/PDTotalStarsCountPanel.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

namespace {
constexpr const char* kHeaderFont = "myriadpro_white_30pts.fnt";
constexpr const char* kSmallHeaderFont = "myriadpro_white_15pts.fnt";
constexpr const char* kCountFont = "levelpack_scores_font.fnt";
constexpr const char* kIconFrame = "levelpack_total_stars_icon.png";
constexpr float kCountScale = 0.75f;
// Tablet points; a phone takes half.
constexpr engine::Vec2 kHeaderPlace{37, 34}, kCountPlace{188, 30}, kIconPlace{192, 42};
constexpr float kHeaderRoom = 142;
constexpr float kHeaderLift = 8;

float unit() { return PDHelper::currentDeviceIsiPad() ? 1.0f : 0.5f; }
} // namespace

PDTotalStarsCountPanelRef PDTotalStarsCountPanel::panelWithStarsCount(unsigned stars)
{
    auto panel = std::make_shared<PDTotalStarsCountPanel>();
    std::string name = PDHelper::convertImageFilenameForCurrentDevice(kFrame, true);
    if (auto frame = engine::SpriteFrameCache::shared().spriteFrameByName(name)) panel->initWithSpriteFrame(frame);
    panel->init();
    panel->setStarsCount(stars);
    return panel;
}

void PDTotalStarsCountPanel::init()
{
    bool smallPhone = !PDHelper::currentDeviceIsiPad() && !PDHelper::isRetinaDisplay();
    auto header = MenuArt::label(smallPhone ? kSmallHeaderFont : kHeaderFont,
                                 LocalizationHelper::localizeString("levelpack_stars_total"), {0, 0});
    header->setPosition(kHeaderPlace * unit());
    addChild(header, 0, kHeaderTag);
    auto count = MenuArt::label(kCountFont, "0", {1, 0});
    count->setScale(kCountScale);
    count->setPosition(kCountPlace * unit());
    addChild(count, 0, kCountTag);
    auto icon = MenuArt::sheetSprite(kIconFrame);
    icon->setAnchorPoint({0, 0});
    icon->setPosition(kIconPlace * unit());
    addChild(icon, 0, kIconTag);
}

void PDTotalStarsCountPanel::setStarsCount(unsigned stars)
{
    auto count = getChildByTag<engine::LabelBMFont>(kCountTag);
    auto header = getChildByTag(kHeaderTag);
    if (!count || !header) return;
    count->setString(std::to_string(stars));
    float room = kHeaderRoom * unit() - count->boundingBox().size.width;
    header->setScale(1.0f);
    float w = header->boundingBox().size.width;
    if (w > room && room > 0) header->setScale(room / w);
    header->setPosition(kHeaderPlace.x * unit(), (kHeaderPlace.y + kHeaderLift * (1 - header->getScale())) * unit());
}
