/*
 * Builds a plate from two background pictures and two labels, and slides the whole group in and
 * out from below. setHeaderText fills in the labels and then chooses the background by the width
 * of the description. Both backgrounds stay children, and only their visibility and the big one's
 * stretch change.
 */
#include "play/trophy/TrophyTitle.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/nodes/LabelBMFont.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {

constexpr const char* kTitleFont = "trophies_hud_title.fnt";
constexpr const char* kCommentFont = "trophies_hud_comment.fnt";
// The same on tablet and phone, unlike the shown heights.
constexpr float kHiddenY = -50;
constexpr float kShownYTablet = 50, kShownYPhone = 25;
constexpr engine::Vec2 kTitleTablet{0, 12}, kTitlePhone{0, 6};
constexpr engine::Vec2 kCommentTablet{0, -16}, kCommentPhone{0, -8};
// The description's font is 11 points on a phone, whose thin strokes do not
// stand out on the 480-point screen: a point more, still clear of the title.
constexpr float kCommentScalePhone = 12.0f / 11.0f;
// Descriptions wider than this need the big plate; wider than the big
// plate itself, it is stretched to fit them.
constexpr float kNormalPlateTextTablet = 322, kNormalPlateTextPhone = 161;
constexpr float kBigPlateTextTablet = 444, kBigPlateTextPhone = 222;

} // namespace

TrophyTitleRef TrophyTitle::title()
{
    auto t = std::make_shared<TrophyTitle>();
    // The plates are added before the labels at the same z, so the texts are drawn over them.
    t->addChild(HUDArt::frame("trophies_hud_title_big.png"), 0, kBigPlateTag);
    t->addChild(HUDArt::frame("trophies_hud_title_normal.png"), 0, kNormalPlateTag);
    auto title = HUDArt::label("Title", kTitleFont);
    title->setPosition(HUDArt::tablet() ? kTitleTablet : kTitlePhone);
    t->addChild(title, 0, kTitleTag);
    auto comment = HUDArt::label("Comment", kCommentFont);
    comment->setPosition(HUDArt::tablet() ? kCommentTablet : kCommentPhone);
    if (!HUDArt::tablet()) comment->setScale(kCommentScalePhone);
    t->addChild(comment, 0, kCommentTag);
    t->setPosition(t->hiddenPosition());
    return t;
}

void TrophyTitle::setHeaderText(const std::string& header, const std::string& commentText)
{
    auto title = getChildByTag<engine::LabelBMFont>(kTitleTag);
    auto comment = getChildByTag<engine::LabelBMFont>(kCommentTag);
    auto big = getChildByTag(kBigPlateTag);
    auto normal = getChildByTag(kNormalPlateTag);
    // Nothing is changed unless all four children are there, so the plate is never left half
    // updated.
    if (!title || !comment || !big || !normal) return;
    title->setString(header);
    comment->setString(commentText);
    big->setVisible(false);
    normal->setVisible(false);
    // The big plate may still be stretched from an earlier, longer text. Without this reset, a
    // text that fits the big plate would keep that old stretch.
    big->setScaleX(1);
    // Measured after setString, because the width depends on the new text.
    const float width = comment->boundingBox().size.width;
    const float bigText = HUDArt::dv(kBigPlateTextTablet, kBigPlateTextPhone);
    // On a phone, a width of exactly 161 keeps the normal plate, 200 takes the big plate
    // unstretched, and 333 stretches it by 333 / 222 = 1.5.
    if (width > HUDArt::dv(kNormalPlateTextTablet, kNormalPlateTextPhone)) {
        big->setVisible(true);
        if (width > bigText) big->setScaleX(width / bigText);
    } else {
        normal->setVisible(true);
    }
}

engine::Vec2 TrophyTitle::hiddenPosition() const
{
    return {engine::Director::shared().getWinSize().width / 2, kHiddenY};
}

engine::Vec2 TrophyTitle::shownPosition() const
{
    return {engine::Director::shared().getWinSize().width / 2, HUDArt::dv(kShownYTablet, kShownYPhone)};
}

void TrophyTitle::show(float delay) { moveTo(delay, shownPosition()); }

void TrophyTitle::hide(float delay) { moveTo(delay, hiddenPosition()); }

// The wait and the eased move run as one sequence on the parent, so plates and labels travel
// together.
void TrophyTitle::moveTo(float delay, engine::Vec2 to)
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseOut::create(engine::MoveTo::create(kMoveTime, to), kMoveRate)}));
}

} // namespace play
