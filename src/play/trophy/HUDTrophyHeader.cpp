/*
 * Slides a single text label between a place above the window and one just below its top edge.
 * Both places are worked out from the window size at each call, and the hidden one also from the
 * label's height. Showing and hiding share one delayed, eased move and differ only in its target.
 */
#include "play/trophy/HUDTrophyHeader.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {

constexpr const char* kFont = "myriadpro_bold_greygb_border_60.fnt";
constexpr float kMaxWidthTablet = 574, kMaxWidthPhone = 287;
constexpr float kTopGapTablet = 64, kTopGapPhone = 31;

float labelHeight(const engine::Node& header)
{
    auto label = header.getChildByTag(HUDTrophyHeader::kLabelTag);
    // Without a label the height counts as 0 and the hidden place is the top edge itself.
    return label ? label->boundingBox().size.height : 0;
}

} // namespace

HUDTrophyHeaderRef HUDTrophyHeader::header()
{
    auto h = std::make_shared<HUDTrophyHeader>();
    std::string text = LocalizationHelper::localizeString("hud_game_trophy_unlocked");
    engine::NodeRef label = BitmapLabelHelper::createLabelWithFont(kFont, text);
    // Falls back to the HUD's own label maker when the helper gives none.
    if (!label) label = HUDArt::label(text, kFont);
    BitmapLabelHelper::resizeLabel(*label, HUDArt::dv(kMaxWidthTablet, kMaxWidthPhone));
    h->addChild(label, 0, kLabelTag);
    // Comes after the label is fitted and added, since the hidden place measures it.
    h->setPosition(h->hiddenPosition());
    return h;
}

engine::Vec2 HUDTrophyHeader::hiddenPosition() const
{
    engine::Size win = engine::Director::shared().getWinSize();
    // A 60 high label in a 768 high window hides at y 828; on a tablet it rests at 704.
    return {win.width / 2, win.height + labelHeight(*this)};
}

engine::Vec2 HUDTrophyHeader::shownPosition() const
{
    engine::Size win = engine::Director::shared().getWinSize();
    return {win.width / 2, win.height - HUDArt::dv(kTopGapTablet, kTopGapPhone)};
}

void HUDTrophyHeader::show(float delay) { moveTo(delay, shownPosition()); }

void HUDTrophyHeader::hide(float delay) { moveTo(delay, hiddenPosition()); }

void HUDTrophyHeader::moveTo(float delay, engine::Vec2 to)
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseOut::create(engine::MoveTo::create(kMoveTime, to), kMoveRate)}));
}

} // namespace play
