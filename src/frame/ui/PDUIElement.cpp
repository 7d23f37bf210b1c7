/*
 * Fades a sprite in or out and hands the same duration down its tree of children. Showing and
 * hiding both start with the element itself and then cascade; a child that is itself an element
 * repeats the whole process for its own children. The target opacity is where a fade-in ends,
 * while a fade-out ends in completeHidingAnimation, which subclasses can override.
 */
#include "frame/ui/PDUIElement.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/Menu.h"
#include "frame/ui/PDHelper.h"

#include <algorithm>

namespace {
constexpr const char* kTabletSuffix = "-ipad";
}

PDUIElementRef PDUIElement::create() { return std::make_shared<PDUIElement>(); }

bool PDUIElement::initWithFileForCurrentDevice(const std::string& baseName)
{
    return initWithFile(baseName + (PDHelper::currentDeviceIsiPad() ? kTabletSuffix : "") + ".png");
}

float PDUIElement::showWithDuration(float seconds)
{
    setOpacity(0);
    setVisible(true);
    // A hide still in progress would otherwise run to its end and make the element invisible again
    // after it was shown.
    stopAllActions();
    if (seconds > 0)
        runAction(engine::FadeTo::create(seconds, m_targetOpacity));
    else
        setOpacity(m_targetOpacity);
    showAllChildrenForObject(*this, seconds);
    return seconds;
}

float PDUIElement::hideWithDuration(float seconds)
{
    if (seconds > 0) {
        stopAllActions();
        // Held weakly, so the waiting callback does not itself keep the element alive.
        std::weak_ptr<Node> weak = weak_from_this();
        runAction(engine::Sequence::create({engine::FadeTo::create(seconds, 0), engine::CallFunc::create([weak] {
                                                if (auto self = std::dynamic_pointer_cast<PDUIElement>(weak.lock()))
                                                    self->completeHidingAnimation();
                                            })}));
    } else {
        completeHidingAnimation();
    }
    hideAllChildrenForObject(*this, seconds);
    return seconds;
}

void PDUIElement::completeHidingAnimation()
{
    setVisible(false);
    setOpacity(0);
}

void PDUIElement::showAllChildrenForObject(engine::Node& node, float duration)
{
    showChildren(node, duration, m_ignoredObjects);
}

// The ignored tags given here also apply inside menus, but a nested element goes by its own list,
// since its showWithDuration starts a new cascade.
void PDUIElement::showChildren(engine::Node& node, float duration, const std::vector<int>& ignored)
{
    auto children = node.getChildren();
    for (auto& child : children) {
        if (std::find(ignored.begin(), ignored.end(), child->getTag()) != ignored.end()) continue;
        if (auto* element = dynamic_cast<PDUIElement*>(child.get()))
            element->showWithDuration(duration);
        else if (dynamic_cast<engine::Menu*>(child.get()))
            showChildren(*child, duration, ignored);
        else if (auto* showable = dynamic_cast<Showable*>(child.get()))
            showable->show();
    }
}

void PDUIElement::hideAllChildrenForObject(engine::Node& node, float duration)
{
    auto children = node.getChildren();
    for (auto& child : children) {
        if (auto* element = dynamic_cast<PDUIElement*>(child.get()))
            element->hideWithDuration(duration);
        else if (dynamic_cast<engine::Menu*>(child.get()))
            hideAllChildrenForObject(*child, duration);
        else if (auto* showable = dynamic_cast<Showable*>(child.get()))
            showable->hide();
    }
}

void PDUIElement::setVisiblePosition(engine::Vec2 position)
{
    m_visiblePosition = position;
    // At y 100 with a height of 80 the hidden y is 100 - 160 = -60. The height is taken now, so a
    // later change of picture or scale needs another call.
    m_hiddenPosition = {position.x, position.y - 2.0f * boundingBox().size.height};
}
