/*
 * Builds a popup with a stepping spinner and a label, and animates it in and out. Showing and
 * hiding start the base's animation, then the tilt of the popup, then separate fades for the two
 * children, which are found by tag. The tilt only writes an angle and a depth;
 * nodeToParentTransform turns the angle into a matrix. Its two seconds do not depend on the
 * duration passed in, so the swing can outlast the fade.
 */
#include "editor/widgets/PDEditorProcessingPopup.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"
#include "play/hud/HUDArt.h"

#include <nlohmann/json.hpp>

namespace {
constexpr engine::Vec2 kSpinnerAt{0.5f, 0.564f};
constexpr int kTiltActionTag = 7301;
} // namespace

PDEditorProcessingPopupRef PDEditorProcessingPopup::processingPopup()
{
    auto popup = std::make_shared<PDEditorProcessingPopup>();
    popup->initWithSpriteFrame(kFrame);
    return popup;
}

void PDEditorProcessingPopup::initWithSpriteFrame(const std::string& frame)
{
    std::string name = PDHelper::convertImageFilenameForCurrentDevice(frame, true);
    // A missing frame is only logged; the children are still made and are placed by whatever
    // content size the popup then has.
    if (!initWithSpriteFrameName(name)) PDLog("no sprite frame %s", name.c_str());
    engine::Size size = getContentSize();
    auto spinner = play::HUDArt::frame(kSpinnerFrame);
    spinner->setAnchorPoint({0.5f, 0.5f});
    spinner->setPosition(kSpinnerAt.x * size.width, kSpinnerAt.y * size.height);
    addChild(spinner, 0, kSpinnerTag);
    rotateLoadingSpinningCircle();
    auto label = play::HUDArt::label(LocalizationHelper::localizeString(kDefaultTextKey), kFont);
    addChild(label, 0, kLabelTag);
    // Sends the label's own text through the setter to have it fitted and placed. The label must
    // already be added, and as the call is virtual, a subclass can choose another height.
    setLabelTextTo(label->getString());
}

void PDEditorProcessingPopup::setLabelTextTo(const std::string& text)
{
    auto label = getLabel();
    if (!label) return;
    engine::Size size = getContentSize();
    // Back to full size before the new text is measured, so a shrink made for a longer text does
    // not carry over to a shorter one.
    label->setScale(1);
    label->setString(text);
    BitmapLabelHelper::resizeLabel(*label, kLabelWidthShare * size.width);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(0.5f * size.width, m_labelY * size.height);
}

void PDEditorProcessingPopup::rotateLoadingSpinningCircle()
{
    auto spinner = getChildByTag(kSpinnerTag);
    if (!spinner) return;
    // Without this a second call would leave two turns running and double the speed.
    spinner->stopAllActions();
    // Whole steps, like the hands of a clock, so the turn reads as busy.
    engine::Node* turning = spinner.get();
    // Each step is 30 degrees after 0.075 seconds, so a full turn takes 12 steps, or 0.9 seconds.
    spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(kSpinnerStepSeconds),
         engine::CallFunc::create([turning] { turning->setRotation(turning->getRotation() + kSpinnerStepDegrees); })})));
}

void PDEditorProcessingPopup::fadeChild(int tag, float duration, uint8_t opacity)
{
    auto child = getChildByTag(tag);
    if (!child) return;
    if (duration > 0) {
        // Stops only an earlier fade. Stopping all actions here would also end the spinner's
        // endless turn.
        child->stopActionByTag(kTiltActionTag);
        auto fade = engine::FadeTo::create(duration, opacity);
        fade->setTag(kTiltActionTag);
        child->runAction(fade);
    } else {
        child->setOpacity(opacity);
    }
}

void PDEditorProcessingPopup::tilt(float fromX, float toX, float fromZ, float toZ)
{
    // Stopped by tag so that other actions on the popup, which the base may have just started, go
    // on.
    stopActionByTag(kTiltActionTag);
    // From the first frame on, not one frame late.
    setRotationX(fromX);
    setVertexZ(fromZ);
    std::weak_ptr<Node> weak = weak_from_this();
    auto rotate = engine::EaseExponentialOut::create(engine::ActionFloat::create(kTiltSeconds, fromX, toX, [weak](float v) {
        if (auto p = std::static_pointer_cast<PDEditorProcessingPopup>(weak.lock())) p->setRotationX(v);
    }));
    auto sink = engine::EaseExponentialOut::create(engine::ActionFloat::create(kTiltSeconds, fromZ, toZ, [weak](float v) {
        if (auto p = weak.lock()) p->setVertexZ(v);
    }));
    auto both = engine::Spawn::create({rotate, sink});
    // The tag sits on the pair, so one stop ends the turn and the sinking together.
    both->setTag(kTiltActionTag);
    runAction(both);
}

float PDEditorProcessingPopup::showWithDuration(float duration)
{
    PDUIElement::showWithDuration(duration);
    // Always swings from 45 degrees and a depth of -270 to flat, even if the popup was partly up.
    tilt(kTiltDegrees, 0, kSunkDepth, 0);
    fadeChild(kLabelTag, duration, targetOpacity());
    fadeChild(kSpinnerTag, duration, targetOpacity());
    return duration;
}

float PDEditorProcessingPopup::hideWithDuration(float duration)
{
    float d = PDUIElement::hideWithDuration(duration);
    // Starts from the present angle and depth, so a hide in the middle of a show turns back
    // without a jump.
    tilt(m_rotationX, kTiltDegrees, getVertexZ(), kSunkDepth);
    fadeChild(kLabelTag, duration, 0);
    fadeChild(kSpinnerTag, duration, 0);
    return d;
}

engine::Mat4 PDEditorProcessingPopup::nodeToParentTransform() const
{
    engine::Mat4 base = PDUIElement::nodeToParentTransform();
    if (m_rotationX == 0 && m_rotationY == 0 && m_rotationZ == 0) return base;
    engine::Vec2 p = getPosition();
    float z = getVertexZ();
    engine::Mat4 tilt = engine::Mat4::translation(p.x, p.y, z);
    if (m_rotationY != 0) tilt = tilt * engine::Mat4::rotation(engine::degreesToRadians(-m_rotationY), 0, 1, 0);
    if (m_rotationX != 0) tilt = tilt * engine::Mat4::rotation(engine::degreesToRadians(-m_rotationX), 1, 0, 0);
    if (m_rotationZ != 0) tilt = tilt * engine::Mat4::rotation(engine::degreesToRadians(-m_rotationZ), 0, 0, 1);
    // Read from right to left: the base transform, a shift that brings the popup's position to the
    // origin, the turns about z, x and y, and the shift back. The position is thus the pivot and
    // stays put while the rest tips around it.
    return tilt * engine::Mat4::translation(-p.x, -p.y, -z) * base;
}

void PDEditorProcessingPopup::placeInWindowCentre()
{
    engine::Size win = engine::Director::shared().getWinSize();
    // In a window 320 high, a popup 200 high goes to y = 160 + 0.064 * 200 = 172.8.
    setPosition(win.width / 2, win.height / 2 + kRaiseShare * getContentSize().height);
}

void PDEditorProcessingPopup::dumpState(nlohmann::json& state) const
{
    PDUIElement::dumpState(state);
    state["rotationX"] = m_rotationX;
}
