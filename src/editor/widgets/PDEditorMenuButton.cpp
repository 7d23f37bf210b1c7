/*
 * Builds labelled editor buttons and takes them between shown and hidden, either by a fade or by
 * the slide helpers offered to subclasses. Showing unblocks the button first, hiding blocks it
 * first, and activate drops presses while it is blocked. Being enabled is a separate state, which
 * also picks the opacity that shows aim for. Each way of hiding ends in the virtual
 * completeHidingAnimation, called by the last step of the action sequence or directly when the
 * duration is zero.
 */
#include "editor/widgets/PDEditorMenuButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/Menu.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDUIElement.h"
#include "play/hud/HUDArt.h"

#include <nlohmann/json.hpp>

PDEditorMenuButton::Sprites PDEditorMenuButton::spritesFromFrame(const std::string& frame, bool sharp)
{
    // Two sprites of the same frame, because the highlight is written into the selected one and
    // must not touch the normal one.
    Sprites s{play::HUDArt::frame(frame), play::HUDArt::frame(frame)};
    MenuButton::createRolloverHighlightFromImage(s.normal->pictureName(), *s.selected, true);
    if (sharp) {
        play::HUDArt::sharp(*s.normal);
        play::HUDArt::sharp(*s.selected);
    } else {
        play::HUDArt::smooth(*s.normal);
        play::HUDArt::smooth(*s.selected);
    }
    return s;
}

PDEditorMenuButtonRef PDEditorMenuButton::buttonWithLabel(const std::string& labelKey, Callback callback)
{
    auto sprites = spritesFromFrame(kFrame, true);
    auto button = std::make_shared<PDEditorMenuButton>(sprites.normal, sprites.selected, std::move(callback));
    auto label = play::HUDArt::label(LocalizationHelper::localizeString(labelKey), kFont);
    engine::Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    float width = label->getContentSize().width;
    // Only labels that are too wide are shrunk. On a button 200 wide the limit is 160, so a label
    // of 240 gets scale 160 / 240, about 0.67, and one of 120 keeps its size.
    if (width > kLabelWidthShare * size.width && width > 0) label->setScale(kLabelWidthShare * size.width / width);
    // The label starts transparent and comes in through showAllChildrenForObject, so the first
    // show fades it in from nothing.
    label->setOpacity(0);
    button->addChild(label);
    return button;
}

PDEditorMenuButton::PDEditorMenuButton(engine::NodeRef normal, engine::NodeRef selected, Callback callback)
    : MenuButton(std::move(normal), std::move(selected), nullptr, std::move(callback))
{
}

void PDEditorMenuButton::enable()
{
    setEnabled(true);
    // Only the target changes here; the opacity follows at the next show or slide in, whereas
    // disable dims the button at once.
    m_targetOpacity = kEnabledOpacity;
}

void PDEditorMenuButton::disable()
{
    setEnabled(false);
    m_targetOpacity = kDisabledOpacity;
    setOpacity(kDisabledOpacity);
}

float PDEditorMenuButton::showWithDuration(float duration)
{
    unblock();
    setOpacity(0);
    setVisible(true);
    // Also drops a hide still in progress, whose last step would otherwise make the button
    // invisible again after this show.
    stopAllActions();
    if (duration > 0) runAction(engine::FadeTo::create(duration, m_targetOpacity));
    else setOpacity(m_targetOpacity);
    showAllChildrenForObject(*this, duration);
    return duration;
}

float PDEditorMenuButton::hideWithDuration(float duration)
{
    block();
    if (duration > 0) {
        stopAllActions();
        // The action belongs to this button, so a shared pointer in its callback could keep the
        // button alive through itself.
        std::weak_ptr<Node> weak = weak_from_this();
        runAction(engine::Sequence::create({engine::FadeTo::create(duration, 0), engine::CallFunc::create([weak] {
                                                if (auto b = std::dynamic_pointer_cast<PDEditorMenuButton>(weak.lock()))
                                                    b->completeHidingAnimation();
                                            })}));
    } else {
        completeHidingAnimation();
    }
    // Children get their own fades, over the same duration where their type accepts one.
    hideAllChildrenForObject(*this, duration);
    return duration;
}

void PDEditorMenuButton::completeHidingAnimation()
{
    setVisible(false);
    setOpacity(0);
}

void PDEditorMenuButton::setVisiblePosition(engine::Vec2 position)
{
    m_visiblePosition = position;
    // With a visible y of 100 and a height of 60, the hidden y is 100 - 120 = -20. A subclass that
    // wants another hidden place must call setHiddenPosition after this, or it is overwritten.
    m_hiddenPosition = {position.x, position.y - 2.0f * getContentSize().height};
}

namespace {

void fadeLabel(engine::Node& label, float duration, uint8_t opacity)
{
    label.stopAllActions();
    if (duration > 0) label.runAction(engine::FadeTo::create(duration, opacity));
    else label.setOpacity(opacity);
}

} // namespace

void PDEditorMenuButton::showAllChildrenForObject(engine::Node& node, float duration)
{
    // Walks a copy of the list, so a child's show may add or remove siblings without upsetting the
    // loop.
    auto children = node.getChildren();
    for (auto& child : children) {
        // The first matching type wins. Menus are only passed through to reach their children, and
        // labels go to this button's target, so a disabled button gets its label at 128 too. A
        // plain Showable receives no duration and uses its own.
        if (auto* element = dynamic_cast<PDUIElement*>(child.get())) element->showWithDuration(duration);
        else if (dynamic_cast<engine::Menu*>(child.get())) showAllChildrenForObject(*child, duration);
        else if (dynamic_cast<engine::LabelBMFont*>(child.get())) fadeLabel(*child, duration, m_targetOpacity);
        else if (auto* showable = dynamic_cast<Showable*>(child.get())) showable->show();
    }
}

void PDEditorMenuButton::hideAllChildrenForObject(engine::Node& node, float duration)
{
    auto children = node.getChildren();
    for (auto& child : children) {
        if (auto* element = dynamic_cast<PDUIElement*>(child.get())) element->hideWithDuration(duration);
        else if (dynamic_cast<engine::Menu*>(child.get())) hideAllChildrenForObject(*child, duration);
        else if (dynamic_cast<engine::LabelBMFont*>(child.get())) fadeLabel(*child, duration, 0);
        else if (auto* showable = dynamic_cast<Showable*>(child.get())) showable->hide();
    }
}

void PDEditorMenuButton::activate()
{
    // Checked apart from the enabled state, so unblocking in a show does not re-enable a disabled
    // button.
    if (m_blocked) return;
    MenuButton::activate();
}

void PDEditorMenuButton::dumpState(nlohmann::json& state) const
{
    MenuButton::dumpState(state);
    state["blocked"] = m_blocked;
}

float PDEditorMenuButton::slideIn(float duration)
{
    unblock();
    setVisible(true);
    // Set at once because completeHidingAnimation leaves the opacity at 0; without this the button
    // would slide in unseen.
    setOpacity(m_targetOpacity);
    stopAllActions();
    // The move starts from wherever the button is now, and the back-out ease carries it slightly
    // past the target before it settles.
    if (duration > 0) runAction(engine::EaseBackOut::create(engine::MoveTo::create(duration, m_visiblePosition)));
    else setPosition(m_visiblePosition);
    return duration;
}

float PDEditorMenuButton::slideOut(float duration)
{
    block();
    stopAllActions();
    if (duration > 0) {
        std::weak_ptr<Node> weak = weak_from_this();
        runAction(engine::Sequence::create(
            {engine::EaseOut::create(engine::MoveTo::create(duration, m_hiddenPosition), kSlideHideEaseRate),
             engine::CallFunc::create([weak] {
                 // Called through the virtual method, so a subclass can finish the hiding in its
                 // own way.
                 if (auto b = std::dynamic_pointer_cast<PDEditorMenuButton>(weak.lock())) b->completeHidingAnimation();
             })}));
    } else {
        completeHidingAnimation();
    }
    return duration;
}
