/*
 * Runs one unlock message through a full cycle: wait, rise from below, stay, sink, then tell the
 * delegate. The same popup is reused for the next message, whose text is chosen by content id in
 * showWithDelay(). That call ends by starting hide() itself, so the owner need not call it, though
 * it may do so to cut a message short.
 */
#include "play/hud/HUDNotificationPopup.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

#include <nlohmann/json.hpp>

namespace play {

namespace {

constexpr float kHiddenY = -200;

// Null means the id has no message. The caller then leaves the label, the icon and the stored
// content as they were.
const char* messageKey(int content)
{
    switch (content) {
    case HUDNotificationPopup::kLevelPackUnlocked: return "levelpack_unlocked_message";
    case HUDNotificationPopup::kAdvancedModeUnlocked: return "advancedmode_unlocked_message";
    case HUDNotificationPopup::kProModeUnlocked: return "promode_unlocked_message";
    default: return nullptr;
    }
}

} // namespace

HUDNotificationPopupRef HUDNotificationPopup::popup()
{
    auto p = std::make_shared<HUDNotificationPopup>();
    p->initWithHUDFrame("level_pack_unlocked_panel.png");
    auto label = HUDArt::label("no message", HUDArt::kWhite24, {0.5f, 0});
    label->setPosition(HUDArt::dv(236, 118), HUDArt::dv(38, 19));
    p->addChild(label, 0, kLabelTag);
    auto icon = HUDArt::frame("level_pack_unlocked_icon.png");
    icon->setVisible(false);
    icon->setPosition(HUDArt::dv(60, 30), HUDArt::dv(56, 28));
    p->addChild(icon, 0, kIconTag);
    p->setPosition(HUDArt::centredX(513, 240), kHiddenY);
    return p;
}

void HUDNotificationPopup::showWithDelay(float seconds, int contentID)
{
    stopAllActions();
    if (const char* key = messageKey(contentID)) {
        m_content = contentID;
        if (auto label = getChildByTag<engine::LabelBMFont>(kLabelTag)) {
            label->setString(LocalizationHelper::localizeString(key));
            float w = HUDArt::width(*label);
            float max = HUDArt::dv(290, 145);
            if (w > max) label->setScale(max / w);
        }
        if (auto icon = getChildByTag(kIconTag)) icon->setVisible(true);
    }
    // Set before the delay runs, so a popup still waiting to rise already counts as shown.
    m_hidden = false;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // After the delay the panel rises for 0.8 s and stays for 2.8 s, so hide() starts 3.6 s in and
    // the delegate hears at about 4.1 s.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds),
         engine::EaseBackOut::create(engine::MoveTo::create(kShowTime, {getPositionX(), HUDArt::dv(180, 90)})),
         engine::DelayTime::create(kStayTime), engine::CallFunc::create([weak] {
             if (auto self = std::static_pointer_cast<HUDNotificationPopup>(weak.lock())) self->hide();
         })}));
}

// The delegate is told from the end of this sequence. Calling showWithDelay() during the slide-out
// stops the sequence, and no call is made for the message that was cut off.
void HUDNotificationPopup::hide()
{
    stopAllActions();
    std::weak_ptr<engine::Node> weak = weak_from_this();
    runAction(engine::Sequence::create(
        {engine::EaseOut::create(engine::MoveTo::create(kHideTime, {getPositionX(), kHiddenY}), 1.0f),
         engine::CallFunc::create([weak] {
             auto self = std::static_pointer_cast<HUDNotificationPopup>(weak.lock());
             if (!self) return;
             // Set before the delegate is called, because the delegate may show the next message
             // at once and that must leave the flag false. The delegate is a raw pointer, so it
             // has to outlive the popup or be reset to null.
             self->m_hidden = true;
             if (self->m_delegate) self->m_delegate->notificationPopupHidden();
         })}));
}

void HUDNotificationPopup::dumpState(nlohmann::json& state) const
{
    state["hidden"] = m_hidden;
    state["content"] = m_content;
}

} // namespace play
