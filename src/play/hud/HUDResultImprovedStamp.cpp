/*
 * Plays a stamp that shrinks from three times its size to normal while fading in, stays a while,
 * then grows and fades out again. showWithDelay() drives the whole cycle and calls hide() at its
 * end. The hidden flag turns true only when the fade-out has finished, not when it begins.
 */
#include "play/hud/HUDResultImprovedStamp.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"
#include "play/hud/HUDArt.h"

#include <nlohmann/json.hpp>

namespace play {

namespace {

constexpr float kStartScale = 3;
constexpr float kInTime = 0.8f;
constexpr float kStayTime = 3.0f;
constexpr float kOutTime = 0.35f;
constexpr float kEaseRate = 0.5f;

} // namespace

HUDResultImprovedStampRef HUDResultImprovedStamp::stamp()
{
    auto s = std::make_shared<HUDResultImprovedStamp>();
    // The picture depends on the language: a code of "en" gives result_improved_stamp_en.png, so a
    // new language needs its own file. If loading fails, that is logged and a stamp is still
    // returned, so the caller does not get null.
    std::string name = "result_improved_stamp_" + LocalizationHelper::getCurrentLanguage() + ".png";
    if (!s->initWithFile(PDHelper::convertImageFilenameForCurrentDevice(name))) PDLog("no picture %s", name.c_str());
    s->setPictureName(name);
    s->setPosition(HUDArt::dv(712, 339), HUDArt::dv(558, 230));
    // Off the tablet this replaces the position just set, taking the x from a helper that shifts
    // it for the phone's screen width.
    if (!HUDArt::tablet()) s->setPosition(PDHelper::getWidthForiPhoneWithShift(339), 230);
    s->setOpacity(0);
    s->setVisible(false);
    return s;
}

// Size and opacity are reset because an interrupted hide() can leave them anywhere in between. The
// node is made visible at once, but at opacity 0 nothing shows until the delay is over.
void HUDResultImprovedStamp::showWithDelay(float seconds)
{
    stopAllActions();
    setOpacity(0);
    setScale(kStartScale);
    setVisible(true);
    m_hidden = false;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Scaling and fading run together for 0.8 s. With 3.0 s of stay and 0.35 s for hide(), the
    // stamp is gone about 4.15 s after the delay.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds),
         engine::Spawn::create({engine::EaseOut::create(engine::ScaleTo::create(kInTime, 1), kEaseRate),
                                engine::EaseOut::create(engine::FadeTo::create(kInTime, 255), kEaseRate)}),
         engine::DelayTime::create(kStayTime), engine::CallFunc::create([weak] {
             if (auto self = std::static_pointer_cast<HUDResultImprovedStamp>(weak.lock())) self->hide();
         })}));
}

// A new showWithDelay() during the fade-out stops this sequence, so its last step cannot turn the
// restarted stamp invisible.
void HUDResultImprovedStamp::hide()
{
    stopAllActions();
    std::weak_ptr<engine::Node> weak = weak_from_this();
    runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::EaseOut::create(engine::ScaleTo::create(kOutTime, kStartScale), kEaseRate),
                                engine::EaseOut::create(engine::FadeTo::create(kOutTime, 0), kEaseRate)}),
         engine::CallFunc::create([weak] {
             auto self = std::static_pointer_cast<HUDResultImprovedStamp>(weak.lock());
             if (!self) return;
             self->m_hidden = true;
             self->setVisible(false);
             self->setOpacity(0);
         })}));
}

void HUDResultImprovedStamp::dumpState(nlohmann::json& state) const { state["hidden"] = m_hidden; }

} // namespace play
