/*
 * Turns the processing popup into a brief confirmation: the base class sets up, shows and hides
 * the popup, while this class swaps the spinner for an icon and fades that icon alongside. Each
 * show also starts a timer that ends in hideWithDuration with the same duration.
 */
#include "editor/widgets/PDEditorDonePopup.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "play/hud/HUDArt.h"

namespace {
constexpr engine::Vec2 kIconAt{0.5f, 0.564f};
}

PDEditorDonePopupRef PDEditorDonePopup::donePopup()
{
    auto popup = std::make_shared<PDEditorDonePopup>();
    popup->initWithSpriteFrame(kFrame);
    return popup;
}

void PDEditorDonePopup::initWithSpriteFrame(const std::string& frame)
{
    PDEditorProcessingPopup::initWithSpriteFrame(frame);
    if (auto spinner = getChildByTag(kSpinnerTag)) {
        spinner->stopAllActions();
        removeChild(spinner.get());
    }
    engine::Size size = getContentSize();
    auto icon = play::HUDArt::frame(kDoneFrame);
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(kIconAt.x * size.width, kIconAt.y * size.height);
    addChild(icon, 0, kDoneIconTag);
}

float PDEditorDonePopup::showWithDuration(float duration)
{
    PDEditorProcessingPopup::showWithDuration(duration);
    fadeChild(kDoneIconTag, duration, targetOpacity());
    // A second show restarts the wait; otherwise the first one's timer would cut it short.
    stopActionByTag(kSelfHideActionTag);
    // The popup runs this action itself, so a strong pointer inside it would keep the popup alive
    // until the timer ran out. With duration 0.3, hiding starts 1.5 seconds after showing.
    std::weak_ptr<Node> weak = weak_from_this();
    auto later = engine::Sequence::create({engine::DelayTime::create(kStayShare * duration), engine::CallFunc::create([weak, duration] {
                                               if (auto p = std::static_pointer_cast<PDEditorDonePopup>(weak.lock()))
                                                   p->hideWithDuration(duration);
                                           })});
    later->setTag(kSelfHideActionTag);
    runAction(later);
    return duration;
}

float PDEditorDonePopup::hideWithDuration(float duration)
{
    float d = PDEditorProcessingPopup::hideWithDuration(duration);
    fadeChild(kDoneIconTag, duration, 0);
    return d;
}
