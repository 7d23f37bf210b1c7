/*
 * Builds a body button from two copies of one picture and runs its life on screen. A button starts
 * blocked; showWithDelay posts the start event, queues the rise and the wobble, and unblocks it.
 * The first press blocks it again until the next showing or an unblock call, and both hide methods
 * block at once, so a press on a sinking button does nothing.
 */
#include "play/hud/NextLevelButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/NotificationCenter.h"
#include "play/hud/HUDArt.h"

#include <nlohmann/json.hpp>

namespace play {

NextLevelButtonRef NextLevelButton::nextLevelButtonWithTarget(Callback callback)
{
    return nextLevelButtonWithTarget(std::move(callback),
                                     LocalizationHelper::localizeString("hud_game_button_next_level"));
}

NextLevelButtonRef NextLevelButton::nextLevelButtonWithTarget(Callback callback, const std::string& withLabelText)
{
    return makeBody<NextLevelButton>(std::move(callback), withLabelText, 1);
}

std::pair<engine::NodeRef, engine::NodeRef> NextLevelButton::bodySprites(const std::string& text, int arrow)
{
    auto normal = HUDArt::file("hud_button_body");
    auto selected = HUDArt::file("hud_button_body");
    MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice("hud_button_body"),
                                                 *selected, false);
    // The label and arrow are children of a state's sprite, so each state needs its own pair.
    for (auto* s : {normal.get(), selected.get()}) {
        HUDArt::smooth(*s);
        createLabelWithFont(kFont, text, arrow, *s);
    }
    return {normal, selected};
}

void NextLevelButton::createLabelWithFont(const std::string& font, const std::string& andText,
                                          int withArrowOrientation, engine::Node& sprite)
{
    engine::Size box = sprite.boundingBox().size;
    bool left = withArrowOrientation < 1;
    auto arrow = HUDArt::file(left ? "hud_button_arrow_left.png" : "hud_button_arrow_right.png");
    engine::NodeRef label = BitmapLabelHelper::createLabelWithFont(font, andText);
    if (!label) label = HUDArt::label(andText, font, BitmapLabelHelper::kDefaultAnchor);
    BitmapLabelHelper::resizeLabel(*label, HUDArt::dv(128, 64));
    // Text and arrow take opposite sides: on a box 200 wide, a left arrow stands at 38 with the
    // text at 118, and a right arrow at 162 with the text at 82.
    label->setPosition((left ? 0.59f : 0.41f) * box.width, 0.58f * box.height);
    arrow->setScale(0.95f);
    arrow->setPosition((left ? 0.19f : 0.81f) * box.width, 0.58f * box.height);
    sprite.addChild(label);
    sprite.addChild(arrow);
}

void NextLevelButton::sendEvent() { platform::NotificationCenter::shared().postNotification("registerLevelStart"); }

void NextLevelButton::showWithDelay(float seconds)
{
    sendEvent();
    // Clears an unfinished sink or an earlier wobble, which would otherwise compete with the new
    // actions for position and rotation.
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds),
         engine::EaseBackOut::create(engine::MoveTo::create(kRiseTime, {getPositionX(), HUDArt::dv(100, 50)}))}));
    float a = firstWobbleAngle();
    // Runs beside the rise, not after it, so the wobble starts at once even when the rise is
    // delayed.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateTo::create(kWobbleTime, a), engine::RotateTo::create(kWobbleTime, -a)})));
    m_blocked = false;
}

void NextLevelButton::hide()
{
    m_blocked = true;
    // The repeating wobble never ends by itself, so it has to be stopped here.
    stopAllActions();
    runAction(engine::EaseBackIn::create(engine::MoveTo::create(kSinkTime, {getPositionX(), hiddenY()})));
}

void NextLevelButton::hideInstantly()
{
    m_blocked = true;
    stopAllActions();
}

void NextLevelButton::activate()
{
    if (m_blocked) return;
    // Set before the base class acts, so a second press arriving during that call is already
    // refused.
    m_blocked = true;
    MenuButton::activate();
}

void NextLevelButton::dumpState(nlohmann::json& state) const
{
    MenuButton::dumpState(state);
    state["blocked"] = m_blocked;
}

} // namespace play
