/*
 * Shows a tilted picture with a localised text on it for a while, then hides it again. init builds
 * the two parts once; showing and hiding fade them separately through fadeParts while the base
 * class handles the element itself, and a timer on the hint leads from show to hide.
 */
#include "editor/widgets/PDEditorHint.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"
#include "platform/ui/ModalLayer.h"

namespace {
constexpr float kLayoutWidthShare = 1.2f, kFitWidthShare = 0.8f;
constexpr float kShowFadeShare = 2, kHideFadeShare = 4;
constexpr int kSelfHideTag = 7303;
} // namespace

PDEditorHintRef PDEditorHint::hint()
{
    auto h = std::make_shared<PDEditorHint>();
    h->init();
    return h;
}

void PDEditorHint::init()
{
    auto body = play::HUDArt::frame(kBodyFrame);
    body->setAnchorPoint({0.5f, 0.5f});
    addChild(body, 0, kBodyTag);
    float width = body->getContentSize().width;
    std::string text = LocalizationHelper::localizeString(kTextKey);
    // The text is laid out at 1.2 times the body's width and then fitted to 0.8 of it: 240 and
    // then 160 for a body 200 wide. Lines can so hold more words, in smaller letters.
    auto label = BitmapLabelHelper::createMultilineLabelWithFont(kFont, engine::TextAlignment::Left,
                                                                kLayoutWidthShare * width, text);
    if (!label) label = play::HUDArt::label(text, kFont);
    label->setAnchorPoint({0.5f, 0.5f});
    BitmapLabelHelper::resizeLabel(*label, kFitWidthShare * width);
    // A long line in some languages would shrink below what a phone can show;
    // at the smallest readable size it still lies well inside the body.
    label->setScale(platform::ModalLayer::readableScale(label->getScale(), kFont));
    addChild(label, 0, kTextTag);
    setRotation(kTiltDegrees);
}

void PDEditorHint::fadeParts(float duration, uint8_t opacity)
{
    for (const engine::NodeRef& part : {engine::NodeRef(getBody()), engine::NodeRef(getText())}) {
        if (!part) continue;
        // A fade still running would pull the opacity towards its old target. Only the parts are
        // stopped, so the timer on the hint itself goes on.
        part->stopAllActions();
        if (duration > 0) part->runAction(engine::EaseExponentialOut::create(engine::FadeTo::create(duration, opacity)));
        else part->setOpacity(opacity);
    }
}

float PDEditorHint::showWithDuration(float duration)
{
    fadeParts(kShowFadeShare * duration, 255);
    PDUIElement::showWithDuration(duration);
    // The weak pointer lets the hint be released before the timer fires; the callback then does
    // nothing.
    std::weak_ptr<Node> weak = weak_from_this();
    auto later = engine::Sequence::create({engine::DelayTime::create(kStayShare * duration), engine::CallFunc::create([weak, duration] {
                                               if (auto h = std::static_pointer_cast<PDEditorHint>(weak.lock()))
                                                   h->hideWithDuration(duration);
                                           })});
    later->setTag(kSelfHideTag);
    runAction(later);
    return duration;
}

float PDEditorHint::hideWithDuration(float duration)
{
    fadeParts(kHideFadeShare * duration, 0);
    return PDUIElement::hideWithDuration(duration);
}
