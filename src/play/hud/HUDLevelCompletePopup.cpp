/*
 * Builds the results panel once, parked above the top edge, then slides it in and runs three score
 * counts one after another in the same spot. The scores are only stored by their setters and are
 * read on each frame, while stars and play time go straight to the child nodes. show() starts the
 * slide and a timed sequence that calls startCounting(), which picks the count that update()
 * advances. hide() cancels whatever is still pending and stops the updates, so the counters freeze
 * where they are.
 */
#include "play/hud/HUDLevelCompletePopup.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"
#include "play/hud/TimePanel.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace play {

namespace {

constexpr float kShowTime = 0.8f;
constexpr float kHideTime = 0.4f;
// Room kept clear between the header and the popup's rim, in points.
constexpr float kTabletRim = 20, kPhoneRim = 10;
// Room between the header's letters and the score line's, in points.
constexpr float kTabletLineGap = 5, kPhoneLineGap = 2.5f;

} // namespace

// The frame has to be set first, because fitting and centring the header below read the popup's
// content size.
HUDLevelCompletePopupRef HUDLevelCompletePopup::popup()
{
    auto p = std::make_shared<HUDLevelCompletePopup>();
    p->initWithHUDFrame("popup_levelcompleted.png");
    std::string font = HUDArt::font30();
    // The three score labels lie on top of each other, so at most one may be visible at a time.
    // The time label starts visible but blank, and update() switches between them.
    for (int tag : {kTimeScoreLabelTag, kStarsScoreLabelTag, kTotalScoreLabelTag}) {
        auto l = HUDArt::label("Some text: 0", font, {0, 0});
        l->setPosition(HUDArt::dv(36, 18), HUDArt::dv(32, 16));
        l->setString(" ");
        l->setVisible(tag == kTimeScoreLabelTag);
        p->addChild(l, 0, tag);
    }
    // Empty and full stars share these positions, so hiding a full star leaves the empty one
    // showing in its place.
    const float starX[3] = {HUDArt::dv(448, 224), HUDArt::dv(490, 245), HUDArt::dv(532, 266)};
    for (int i = 0; i < 3; ++i) {
        auto s = HUDArt::frame("hut_levelcomplete_star_empty.png");
        s->setAnchorPoint({0, 0});
        s->setPosition(starX[i], HUDArt::dv(36, 18));
        p->addChild(s, 0, kFirstEmptyStarTag + i);
    }
    for (int i = 0; i < 3; ++i) {
        auto s = HUDArt::frame("hut_levelcomplete_star_full.png");
        s->setAnchorPoint({0, 0});
        s->setPosition(starX[i], HUDArt::dv(36, 18));
        p->addChild(s, 0, kFirstFullStarTag + i);
    }
    auto timer = HUDArt::frame("hut_levelcomplete_timer_icon.png");
    timer->setAnchorPoint({0, 0});
    timer->setPosition(HUDArt::dv(324, 162), HUDArt::dv(36, 18));
    p->addChild(timer);
    auto time = HUDArt::label("00:00", font, {0, 0});
    time->setPosition(HUDArt::dv(368, 184), HUDArt::dv(32, 16));
    p->addChild(time, 0, kPlayTimeLabelTag);
    // The label helper can return null. The plain label then takes over with the same font and
    // anchor, so the placing code below works for either.
    engine::NodeRef header = BitmapLabelHelper::createLabelWithFont(
        HUDArt::kHeaderFont, LocalizationHelper::localizeString("hud_game_header_level_completed"), {0.5f, 0});
    if (!header) header = HUDArt::label(LocalizationHelper::localizeString("hud_game_header_level_completed"),
                                        HUDArt::kHeaderFont, {0.5f, 0});
    // The header has no width of its own to fit: it keeps inside the popup.
    BitmapLabelHelper::resizeLabel(*header, p->getContentSize().width - 2 * HUDArt::dv(kTabletRim, kPhoneRim));
    header->setPosition(p->getContentSize().width / 2, HUDArt::dv(58, 29));
    // This comes after the resize and the placing because it works from the header's final size
    // and position. The font, anchor and height passed in repeat those of the score and time
    // labels, so moving those labels means changing these values too.
    HUDArt::raiseAbove(*header, HUDArt::tallestLettersTop(font, {0, 0}, HUDArt::dv(32, 16)),
                       HUDArt::dv(kTabletLineGap, kPhoneLineGap));
    p->addChild(header);
    float h = engine::Director::shared().getWinSize().height;
    p->setPosition(HUDArt::centredX(513, 240), h + HUDArt::dv(200, 100));
    return p;
}

// All three full stars are shown first, so a later call can raise the count as well as lower it.
// With 2 the leftmost is hidden, with 1 the two leftmost, with 0 all three. A number above 3 looks
// like 3, though m_stars keeps it as given.
void HUDLevelCompletePopup::setStars(unsigned n)
{
    m_stars = n;
    for (int i = 0; i < 3; ++i)
        if (auto s = getChildByTag(kFirstFullStarTag + i)) s->setVisible(true);
    // The stars fill from the right.
    if (n <= 2)
        if (auto s = getChildByTag(kFirstFullStarTag)) s->setVisible(false);
    if (n < 2)
        if (auto s = getChildByTag(kFirstFullStarTag + 1)) s->setVisible(false);
    if (n == 0)
        if (auto s = getChildByTag(kFirstFullStarTag + 2)) s->setVisible(false);
}

void HUDLevelCompletePopup::setTime(float seconds)
{
    m_time = seconds;
    if (auto l = getChildByTag<engine::LabelBMFont>(kPlayTimeLabelTag))
        l->setString(TimePanel::convertAndFormatTime(seconds));
}

void HUDLevelCompletePopup::show()
{
    m_hidden = false;
    // A second show() without a hide() keeps the hold already taken. It is released in hide(), or
    // when the popup is destroyed.
    if (!m_bannerHold) m_bannerHold = platform::AchievementBanner::shared().hold();
    m_timeScoreCounter = m_starsScoreCounter = m_totalScoreCounter = 0;
    m_countTime = m_countStars = m_countTotal = false;
    // Drops a slide-out or a count sequence left from before; otherwise two moves would fight over
    // the position and old callbacks would restart the counts.
    stopAllActions();
    // The callbacks are stored in actions that this node itself runs. A strong pointer in them
    // would make the popup own itself, so they hold a weak one and do nothing if it has gone.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto start = [weak](Count c) {
        return engine::CallFunc::create([weak, c] {
            if (auto self = std::static_pointer_cast<HUDLevelCompletePopup>(weak.lock())) self->startCounting(c);
        });
    };
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(kShowTime, {getPositionX(), HUDArt::dv(650, 275)})));
    // Runs beside the slide, not after it: the time count starts at 0.5 s while the panel is still
    // dropping for 0.8 s. The stars follow at 0.5 + 1.6 = 2.1 s and the total at 3.7 s. A count
    // takes about one second, so each has finished before the next one begins.
    runAction(engine::Sequence::create({engine::DelayTime::create(kTimeCountStart), start(Count::Time),
                                        engine::DelayTime::create(kCountGap), start(Count::Stars),
                                        engine::DelayTime::create(kCountGap), start(Count::Total)}));
    scheduleUpdate();
}

// Leaves at most one flag set, which matters because all counts share m_progress. It goes back to
// 0 so that the new count does not start from the last one's end value.
void HUDLevelCompletePopup::startCounting(Count c)
{
    m_countTime = c == Count::Time;
    m_countStars = c == Count::Stars;
    m_countTotal = c == Count::Total;
    m_progress = 0;
}

// The popup counts as hidden as soon as the slide-out starts, and banners are let go at the same
// moment. Stopping the actions also cancels counts that have not started yet.
void HUDLevelCompletePopup::hide()
{
    m_hidden = true;
    m_bannerHold.reset();
    stopAllActions();
    float h = engine::Director::shared().getWinSize().height;
    runAction(engine::EaseOut::create(engine::MoveTo::create(kHideTime, {getPositionX(), h + 200}), 1.0f));
    unscheduleUpdate();
}

void HUDLevelCompletePopup::update(float dt)
{
    struct Running {
        bool on;
        unsigned score;
        unsigned* counter;
        int tag;
        const char* format;
    };
    // Flags and scores are copied afresh on each frame, while the counter is a pointer so that the
    // result lands in the field.
    const Running counts[] = {
        {m_countTime, m_timeScore, &m_timeScoreCounter, kTimeScoreLabelTag, "Time: %d"},
        {m_countStars, m_starsScore, &m_starsScoreCounter, kStarsScoreLabelTag, "Stars: %d"},
        {m_countTotal, m_totalScore, &m_totalScoreCounter, kTotalScoreLabelTag, "Total: %d"},
    };
    for (const Running& r : counts) {
        if (!r.on) continue;
        // Each frame adds score times dt, so any score takes about a second: 500 at 0.02 s a frame
        // grows by 10 and is done in 50 frames. A score of 7 grows by 0.14, and the whole number
        // shown first becomes 1 on the eighth frame. The counter is capped against the unsigned
        // score as well, since a very large score can round upwards as a float.
        m_progress = std::min(static_cast<float>(r.score), m_progress + static_cast<float>(r.score) * dt);
        *r.counter = std::min(r.score, static_cast<unsigned>(m_progress));
        for (int tag : {kTimeScoreLabelTag, kStarsScoreLabelTag, kTotalScoreLabelTag})
            if (auto l = getChildByTag(tag)) l->setVisible(tag == r.tag);
        if (auto l = getChildByTag<engine::LabelBMFont>(r.tag))
            l->setString(LocalizationHelper::localizeFormat(r.format, {(long long)*r.counter}));
    }
}

void HUDLevelCompletePopup::dumpState(nlohmann::json& state) const
{
    state["hidden"] = m_hidden;
    state["timeScoreCounter"] = m_timeScoreCounter;
    state["starsScoreCounter"] = m_starsScoreCounter;
    state["totalScoreCounter"] = m_totalScoreCounter;
    state["stars"] = m_stars;
    state["time"] = m_time;
}

} // namespace play
