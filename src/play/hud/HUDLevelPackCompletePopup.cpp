/*
 * Builds the pack results panel above the top edge, then brings it in with an elastic bounce and
 * sends it back up. setScore() rewrites the score line and moves the well-done text to suit, and
 * can be called repeatedly because it sets both for either case. Achievement banners are held from
 * show() until hide().
 */
#include "play/hud/HUDLevelPackCompletePopup.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {

constexpr float kShowTime = 2.0f;
constexpr float kHideTime = 0.4f;
// Room between the header's letters and the well-done line's, in points.
constexpr float kTabletLineGap = 5, kPhoneLineGap = 2.5f;

// Falls back to a plain label with the same text, font and anchor when the helper returns null, so
// callers can use the result without a check.
engine::NodeRef headerLabel(const char* font, const std::string& key, engine::Vec2 anchor)
{
    std::string text = LocalizationHelper::localizeString(key);
    engine::NodeRef l = BitmapLabelHelper::createLabelWithFont(font, text, anchor);
    return l ? l : HUDArt::label(text, font, anchor);
}

} // namespace

HUDLevelPackCompletePopupRef HUDLevelPackCompletePopup::popup()
{
    auto p = std::make_shared<HUDLevelPackCompletePopup>();
    p->initWithHUDFrame("popup_levelpackcompleted.png");
    float w = p->getContentSize().width;
    auto score = HUDArt::label("scores_text", HUDArt::font30());
    score->setPosition(HUDArt::dv(300, 150), HUDArt::dv(64, 32));
    p->addChild(score, 0, kScoreLabelTag);
    auto header = headerLabel(HUDArt::kHeaderFont, "hud_game_header_pack_completed", {0.5f, 0.12f});
    BitmapLabelHelper::resizeLabel(*header, HUDArt::dv(430, 215));
    header->setPosition(w / 2 + HUDArt::dv(16, 8), HUDArt::dv(128, 64));
    p->addChild(header);
    auto wellDone = headerLabel(HUDArt::kWellDoneFont, "hud_game_header_welldone", {0.5f, 0.12f});
    wellDone->setPosition(w / 2, HUDArt::dv(90, 45));
    p->addChild(wellDone, 0, kWellDoneLabelTag);
    // Needs the header's final scale and position, so it comes last. It measures from the higher
    // of the two places the well-done text can take; when setScore(0) lowers that text, the gap
    // only grows. The anchor and the 90 and 45 must match the well-done label's own placing.
    HUDArt::raiseAbove(*header, HUDArt::tallestLettersTop(HUDArt::kWellDoneFont, {0.5f, 0.12f}, HUDArt::dv(90, 45)),
                       HUDArt::dv(kTabletLineGap, kPhoneLineGap));
    float h = engine::Director::shared().getWinSize().height;
    p->setPosition(HUDArt::centredX(513, 240), h + HUDArt::dv(200, 100));
    return p;
}

// With a score, the well-done text stands at 90 on a tablet, above the score line at 64. With 0
// the line is hidden and the text drops to 64, into the height it left free; on a phone the same
// step is from 45 to 32.
void HUDLevelPackCompletePopup::setScore(unsigned score)
{
    float w = getContentSize().width;
    auto label = getChildByTag<engine::LabelBMFont>(kScoreLabelTag);
    if (label) label->setString(LocalizationHelper::localizeFormat("Your score is: %d", {(long long)score}));
    if (label) label->setVisible(score != 0);
    if (auto wellDone = getChildByTag(kWellDoneLabelTag))
        wellDone->setPosition(w / 2, score != 0 ? HUDArt::dv(90, 45) : HUDArt::dv(64, 32));
}

void HUDLevelPackCompletePopup::show()
{
    // Taken once however often show() is called, so a single hide() is enough to release it.
    if (!m_bannerHold) m_bannerHold = platform::AchievementBanner::shared().hold();
    stopAllActions();
    runAction(engine::EaseElasticOut::create(engine::MoveTo::create(kShowTime, {getPositionX(), HUDArt::dv(530, 220)})));
}

void HUDLevelPackCompletePopup::hide()
{
    // Released as the 0.4 s slide-out begins, so banners do not wait for it to end.
    m_bannerHold.reset();
    stopAllActions();
    float h = engine::Director::shared().getWinSize().height;
    runAction(engine::EaseOut::create(engine::MoveTo::create(kHideTime, {getPositionX(), h + 200}), 1.0f));
}

} // namespace play
