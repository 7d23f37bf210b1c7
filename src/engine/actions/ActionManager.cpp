/*
 * Steps the actions of each node once a frame. Actions are grouped in one Element per target;
 * m_elements owns the Elements and m_byTarget finds them. Removal during update only empties slots
 * or detaches an Element, so the indexes of the stepping loop stay valid, and purge drops the
 * leftovers after the loop. Outside update, removal purges at once.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

ActionManager::Element* ActionManager::find(const Node* target) const
{
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(const ActionRef& action, Node* target, bool paused)
{
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        // The unique_ptr keeps the Element at one address when m_elements grows, so the bare
        // pointers in m_byTarget stay valid. The paused argument counts only here; an existing
        // entry keeps its own flag.
        m_elements.push_back(std::make_unique<Element>(Element{target, {}, paused}));
        e = m_elements.back().get();
        m_byTarget[target] = e;
    }
    // The same action object running twice would step twice a frame.
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* e = find(target);
    if (!e) return;
    // The key goes at once, so an addAction for the same node later in the frame makes a fresh
    // Element instead of reviving this one.
    m_byTarget.erase(target);
    e->target = nullptr;
    // Actions being stepped are held by the stepping loop; the rest go now.
    std::vector<ActionRef> doomed;
    doomed.swap(e->actions);
    if (!m_updating) purge();
}

void ActionManager::removeAction(const Action* action)
{
    if (!action) return;
    for (auto& e : m_elements) {
        if (!e->target) continue;
        for (auto& a : e->actions)
            if (a.get() == action) {
                a.reset();
                if (!m_updating) purge();
                return;
            }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            a.reset();
            break;
        }
    if (!m_updating) purge();
}

ActionRef ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* e = find(target);
    if (!e) return nullptr;
    for (const auto& a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](const ActionRef& a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::purge()
{
    for (auto& e : m_elements) std::erase(e->actions, nullptr);
    std::erase_if(m_elements, [this](const std::unique_ptr<Element>& e) {
        if (e->target && !e->actions.empty()) return false;
        // An Element without a target already lost its key in removeAllActionsFromTarget, and the
        // node may have a new Element under that key by now.
        if (e->target) m_byTarget.erase(e->target);
        return true;
    });
}

void ActionManager::update(float dt)
{
    m_updating = true;
    // Elements and actions added during the frame start with the next frame.
    const std::size_t elementCount = m_elements.size();
    for (std::size_t i = 0; i < elementCount; ++i) {
        Element* e = m_elements[i].get();
        if (!e->target || e->paused) continue;
        // Holds the node while its actions step, in case one of them releases the last other
        // reference to it.
        NodeRef keep = e->target->weak_from_this().lock();
        const std::size_t actionCount = e->actions.size();
        for (std::size_t k = 0; k < actionCount && k < e->actions.size() && e->target && !e->paused; ++k) {
            // The copy keeps the action alive if its own step removes it. Slots do not shift here:
            // when the second of three actions goes, slot 1 turns null and the third is still
            // reached at k = 2.
            ActionRef a = e->actions[k];
            if (!a) continue;
            a->step(dt);
            // The step may have removed the action, or everything on the target.
            if (e->target && k < e->actions.size() && e->actions[k] == a && a->isDone()) {
                a->stop();
                // stop may itself remove actions, so the slot is checked again before it is
                // cleared.
                if (k < e->actions.size() && e->actions[k] == a) e->actions[k].reset();
            }
        }
    }
    m_updating = false;
    purge();
}

} // namespace engine
