// Steps the actions running on nodes once a frame and drops the finished ones.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;
using ActionRef = std::shared_ptr<Action>;

class ActionManager final {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget) and keeps it until done.
    void addAction(const ActionRef& action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(const Action* action);
    void removeActionByTag(int tag, Node* target);
    ActionRef getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<ActionRef> actions;
        bool paused;
    };
    Element* find(const Node* target) const;
    void purge();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    bool m_updating = false;
};

} // namespace engine
