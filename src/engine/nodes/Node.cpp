/*
 * Implements the scene tree: ownership and order of children, transforms, the enter and exit
 * lifecycle, scheduling, actions and drawing. A parent owns its children through shared pointers,
 * while the link back is a raw pointer that is cleared on removal. The child list is kept sorted
 * by z and then by arrival, and visiting relies on that. The running flag ties the parts together:
 * it decides whether a new child is entered at once and whether new actions and callbacks start
 * paused.
 */
#include "engine/nodes/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/render/Renderer.h"
#include "engine/base/Scheduler.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Gives every insertion a later number, so equal z keeps insertion order.
unsigned long nextOrderOfArrival()
{
    static unsigned long counter = 0;
    return ++counter;
}
} // namespace

NodeRef Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node()
{
    // Both managers know this node by its raw address, so their entries must go before it does.
    if (Director* d = Director::current()) {
        d->getActionManager().removeAllActionsFromTarget(this);
        d->getScheduler().unscheduleAllForTarget(this);
    }
    // Children may be held elsewhere and live on; without this they would point to a destroyed
    // parent.
    for (auto& child : m_children) child->m_parent = nullptr;
}

// ---- hierarchy ----

void Node::addChild(const NodeRef& child) { addChild(child, child ? child->m_zOrder : 0); }

void Node::addChild(const NodeRef& child, int z) { addChild(child, z, child ? child->m_tag : kNodeTagInvalid); }

void Node::addChild(const NodeRef& child, int z, int tag)
{
    if (!child || child.get() == this) return;
    if (child->m_parent) {
        // A node has one parent; move it rather than share it.
        NodeRef keep = child;
        // Without cleanup, the child's actions and scheduled callbacks survive the move; if the
        // old parent is running, the child still gets its onExit.
        child->m_parent->removeChild(child.get(), false);
    }
    child->m_tag = tag;
    insertChild(child, z);
    child->m_parent = this;
    // The parent link is set by now, so the child's onEnter can already walk up the tree. Under a
    // parent that is not running, the child waits for the parent's own onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(const NodeRef& child, int z)
{
    child->m_zOrder = z;
    child->m_orderOfArrival = nextOrderOfArrival();
    // Finds the first child with a greater z, so equals keep their order: adding z 1 to 0, 1, 1, 2
    // lands just before the 2. This works only while the list is sorted.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const NodeRef& c) { return zz < c->m_zOrder; });
    m_children.insert(pos, child);
}

void Node::removeChild(const Node* child, bool cleanup)
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::detachChild(std::size_t index, bool cleanup)
{
    NodeRef child = m_children[index];   // keeps it alive through onExit
    // The child leaves while it is still linked, so its onExit can reach its parent and siblings.
    if (m_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have changed the list; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (NodeRef c = getChildByTag(tag)) removeChild(c.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    std::vector<NodeRef> children;
    // The list is emptied first, so callbacks that change it cannot disturb this loop; the local
    // copy keeps the children alive until it ends.
    children.swap(m_children);
    for (auto& child : children) {
        if (m_running) child->onExit();
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
    }
}

void Node::reorderChild(const Node* child, int z)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const NodeRef& c) { return c.get() == child; });
    if (it == m_children.end()) return;
    // Holds the child across the erase, which might otherwise drop its last reference.
    NodeRef keep = *it;
    m_children.erase(it);
    // The new arrival number puts the child last among equals, even when z stays the same. It
    // neither exits nor enters on the way.
    insertChild(keep, z);
}

void Node::sortChildren()
{
    std::stable_sort(m_children.begin(), m_children.end(), [](const NodeRef& a, const NodeRef& b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
}

NodeRef Node::getChildByTag(int tag) const
{
    // The invalid tag finds nothing, even when a child carries it.
    if (tag == kNodeTagInvalid) return nullptr;
    for (const auto& c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

void Node::setZOrder(int z)
{
    // Under a parent, the change must go through its list to keep that sorted. Without one the
    // value is just stored, and addChild without a z uses it later.
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

// ---- geometry ----

void Node::setPosition(Vec2 p) { m_position = p; }
void Node::setAnchorPoint(Vec2 a) { m_anchorPoint = a; }
void Node::ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
void Node::setContentSize(Size s) { m_contentSize = s; }
void Node::setScale(float s) { m_scaleX = m_scaleY = s; }
void Node::setScaleX(float s) { m_scaleX = s; }
void Node::setScaleY(float s) { m_scaleY = s; }
void Node::setRotation(float degrees) { m_rotation = degrees; }
void Node::setVertexZ(float z) { m_vertexZ = z; }

Vec2 Node::getAnchorPointInPoints() const
{
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

uint8_t Node::displayedOpacity() const
{
    float value = m_opacity;
    // The walk ends at the first parent that does not cascade, so ancestors above it have no
    // effect. An opacity of 128 under a cascading parent at 128 gives 64; rounding happens once,
    // at the end.
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent) value = value * p->m_opacity / 255.0f;
    return static_cast<uint8_t>(std::lround(value));
}

Color3B Node::displayedColor() const
{
    float r = m_color.r, g = m_color.g, b = m_color.b;
    for (const Node* p = m_parent; p && p->m_cascadeColor; p = p->m_parent) {
        r = r * p->m_color.r / 255.0f;
        g = g * p->m_color.g / 255.0f;
        b = b * p->m_color.b / 255.0f;
    }
    return {static_cast<uint8_t>(std::lround(r)), static_cast<uint8_t>(std::lround(g)),
            static_cast<uint8_t>(std::lround(b))};
}

// ---- transforms ----

Mat4 Node::nodeToParentTransform() const
{
    Vec2 aip = getAnchorPointInPoints();
    float x = m_position.x, y = m_position.y;
    // Moves the anchor so that the position means the unscaled, unturned lower left corner: with
    // size 100 x 50, a centred anchor and position 0, 0, the anchor sits at 50, 25.
    if (m_ignoreAnchorPointForPosition) {
        x += aip.x;
        y += aip.y;
    }
    // Clockwise positive on screen is a negative turn about +z.
    float radians = -degreesToRadians(m_rotation);
    float c = std::cos(radians), s = std::sin(radians);
    Mat4 t;
    t.at(0, 0) = c * m_scaleX;
    t.at(1, 0) = s * m_scaleX;
    t.at(0, 1) = -s * m_scaleY;
    t.at(1, 1) = c * m_scaleY;
    // Translation with the anchor offset folded in: T(pos) * R * S * T(-aip).
    t.at(0, 3) = x - (t.at(0, 0) * aip.x + t.at(0, 1) * aip.y);
    t.at(1, 3) = y - (t.at(1, 0) * aip.x + t.at(1, 1) * aip.y);
    t.at(2, 3) = m_vertexZ;
    // Applied after the node's own transform, so it works in the parent's space.
    if (m_additionalTransform) return *m_additionalTransform * t;
    return t;
}

Mat4 Node::nodeToWorldTransform() const
{
    Mat4 t = nodeToParentTransform();
    // Each parent multiplies from the left, so a point passes through the innermost transform
    // first.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

void Node::setAdditionalTransform(const Mat4& m) { m_additionalTransform = m; }
void Node::clearAdditionalTransform() { m_additionalTransform.reset(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().transformPoint(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().transformPoint(nodePoint); }
// Measured from the anchor instead of the lower left corner: in a 100 x 50 node with a centred
// anchor, 60, 30 becomes 10, 5.
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const { return convertToWorldSpace(nodePoint + getAnchorPointInPoints()); }
Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }
Vec2 Node::convertTouchToNodeSpaceAR(const Touch& touch) const { return convertToNodeSpaceAR(touch.getLocation()); }

// The result is in the parent's space. All corners are checked because a turn can make any of them
// the outermost: 100 x 50 turned by 90 degrees gives 50 x 100.
Rect Node::boundingBox() const
{
    Mat4 t = nodeToParentTransform();
    Vec2 corners[4] = {t.transformPoint(Vec2{0, 0}), t.transformPoint(Vec2{m_contentSize.width, 0}),
                       t.transformPoint(Vec2{0, m_contentSize.height}),
                       t.transformPoint(Vec2{m_contentSize.width, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

// ---- lifecycle ----

void Node::onEnter()
{
    // Set before the children enter, so a child added meanwhile is entered by addChild; the copy
    // below does not hold it, so it enters once.
    m_running = true;
    // A copy: a child's onEnter may add or remove siblings.
    std::vector<NodeRef> children = m_children;
    for (auto& c : children)
        if (c->m_parent == this) c->onEnter();
    // Starts what was scheduled or run while the node was off the stage, as those entries are
    // added paused.
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish()
{
    std::vector<NodeRef> children = m_children;
    for (auto& c : children)
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    // Cleared before the children leave, so one that is removed during this loop does not get a
    // second onExit from detachChild.
    m_running = false;
    std::vector<NodeRef> children = m_children;
    for (auto& c : children)
        if (c->m_parent == this) c->onExit();
}

// Drops actions and callbacks for the whole subtree, where onExit only pauses them; after this,
// entering again brings none of them back.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<NodeRef> children = m_children;
    for (auto& c : children) c->cleanup();
}

// ---- scheduling ----

void Node::scheduleUpdateWithPriority(int priority)
{
    // Paused while the node is not running, until onEnter resumes it; schedule, scheduleOnce and
    // runAction follow the same rule.
    Director::shared().getScheduler().scheduleUpdate(this, priority, !m_running);
}

void Node::unscheduleUpdate() { Director::shared().getScheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval)
{
    Director::shared().getScheduler().schedule(this, key, std::move(callback), interval, Scheduler::kRepeatForever, 0,
                                               !m_running);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay)
{
    // Interval 0 and no repeats: the delay alone sets when the single call comes.
    Director::shared().getScheduler().schedule(this, key, std::move(callback), 0, 0, delay, !m_running);
}

void Node::unschedule(const std::string& key) { Director::shared().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return Director::shared().getScheduler().isScheduled(this, key); }

void Node::unscheduleAllSelectors() { Director::shared().getScheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions()
{
    Director& d = Director::shared();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    Director& d = Director::shared();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
}

// ---- actions ----

ActionRef Node::runAction(ActionRef action)
{
    // A null action is handed back without reaching the manager.
    if (!action) return action;
    Director::shared().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { Director::shared().getActionManager().removeAllActionsFromTarget(this); }

// The action is looked up by itself, not by this node, whereas stopActionByTag passes the node as
// well.
void Node::stopAction(const ActionRef& action) { Director::shared().getActionManager().removeAction(action.get()); }

void Node::stopActionByTag(int tag) { Director::shared().getActionManager().removeActionByTag(tag, this); }

ActionRef Node::getActionByTag(int tag) const { return Director::shared().getActionManager().getActionByTag(tag, this); }

std::size_t Node::numberOfRunningActions() const
{
    return Director::shared().getActionManager().numberOfRunningActionsInTarget(this);
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const Mat4& parentTransform)
{
    // A hidden node hides its whole subtree, as its children are visited only from here.
    if (!m_visible) return;
    Mat4 modelView = parentTransform * nodeToParentTransform();
    // By index, re-reading the size: drawing code may change the tree.
    std::size_t i = 0;
    // Children with negative z come first in the sorted list and are drawn behind the node: z -1,
    // 0 and 2 give -1, the node itself, 0, then 2.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        // The copy keeps the child alive if its drawing removes it from the tree.
        NodeRef child = m_children[i];
        child->visit(renderer, modelView);
    }
    draw(renderer, modelView);
    // Continues from the index where the first loop stopped.
    for (; i < m_children.size(); ++i) {
        NodeRef child = m_children[i];
        child->visit(renderer, modelView);
    }
}

std::vector<const Node*> Node::dumpChildren() const
{
    std::vector<const Node*> out;
    out.reserve(m_children.size());
    // The pointers do not own the children, so the list is good only while the children exist.
    for (const auto& c : m_children) out.push_back(c.get());
    return out;
}

} // namespace engine
