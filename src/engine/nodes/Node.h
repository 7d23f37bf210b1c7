// The scene-graph node: a transform, children ordered by z, scheduled updates
// and running actions. Every visible thing on screen is a Node or derives from it.
#pragma once

#include "engine/base/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Node;
class Renderer;
class Touch;
using ActionRef = std::shared_ptr<Action>;
using NodeRef = std::shared_ptr<Node>;

// Tag of a node or action that was never given one.
constexpr int kNodeTagInvalid = -1;

class Node : public std::enable_shared_from_this<Node> {
public:
    static NodeRef create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- hierarchy ----
    // Children are kept sorted by z; equal z keeps the order of insertion.
    virtual void addChild(const NodeRef& child);
    virtual void addChild(const NodeRef& child, int z);
    virtual void addChild(const NodeRef& child, int z, int tag);
    // With cleanup the child's actions and scheduled callbacks stop for good.
    virtual void removeChild(const Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child to z; it goes last among the children at that z.
    virtual void reorderChild(const Node* child, int z);
    NodeRef getChildByTag(int tag) const;
    template <class T>
    std::shared_ptr<T> getChildByTag(int tag) const
    {
        return std::dynamic_pointer_cast<T>(getChildByTag(tag));
    }
    const std::vector<NodeRef>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // The shared pointer that owns this node (empty for a node not made by create()).
    NodeRef self() { return weak_from_this().lock(); }
    // True between onEnter and onExit.
    bool isRunning() const { return m_running; }

    // ---- identity ----
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    // Changes z through the parent so the sibling order stays sorted.
    void setZOrder(int z);

    // ---- geometry ----
    Vec2 getPosition() const { return m_position; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    Vec2 getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPointInPoints() const;
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    void ignoreAnchorPointForPosition(bool ignore);
    Size getContentSize() const { return m_contentSize; }
    virtual void setContentSize(Size s);
    // Scale only reads back as one number when x and y agree; otherwise x.
    float getScale() const { return m_scaleX; }
    virtual void setScale(float s);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Degrees, clockwise positive.
    float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees);
    float getVertexZ() const { return m_vertexZ; }
    virtual void setVertexZ(float z);
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }

    // ---- colour ----
    // A node's own opacity and colour; only a parent with the cascade flag
    // passes its own on to its children (displayedOpacity/displayedColor).
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    Color3B getColor() const { return m_color; }
    virtual void setColor(Color3B color) { m_color = color; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    uint8_t displayedOpacity() const;
    Color3B displayedColor() const;

    // ---- transforms (all on the CPU) ----
    // Node space to parent space. Override it, or set an additional transform,
    // to give a node its own 3D model-view matrix.
    virtual Mat4 nodeToParentTransform() const;
    Mat4 parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    // Node space to world space (the scene's space, window points, origin bottom-left).
    Mat4 nodeToWorldTransform() const;
    Mat4 worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    // Applied after the node's own transform, in parent space.
    void setAdditionalTransform(const Mat4& m);
    void clearAdditionalTransform();
    const std::optional<Mat4>& getAdditionalTransform() const { return m_additionalTransform; }

    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch& touch) const;
    // The content rectangle in parent space (scale and rotation included).
    Rect boundingBox() const;

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and scheduled callbacks, recursively.
    virtual void cleanup();

    // ---- scheduling ----
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // A named per-frame (interval 0) or periodic callback; scheduling the
    // same key again replaces it. Paused while the node is off the stage.
    void schedule(const std::string& key, std::function<void(float)> callback, float interval = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- actions ----
    // Runs at once when the node is on the stage, else when it enters.
    ActionRef runAction(ActionRef action);
    void stopAllActions();
    void stopAction(const ActionRef& action);
    void stopActionByTag(int tag);
    ActionRef getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // ---- drawing ----
    // Draws children with z < 0, then the node, then the rest, unless invisible.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform);
    virtual void draw(Renderer& renderer, const Mat4& modelView) {}

    // ---- scene dump ----
    virtual std::string className() const { return "Node"; }
    virtual std::optional<std::string> dumpText() const { return std::nullopt; }
    virtual std::optional<std::string> dumpFrame() const { return std::nullopt; }
    // Adds class-specific fields to `state` (a JSON object); nothing by default.
    virtual void dumpState(nlohmann::json& state) const {}
    // The nodes a dump lists under this one; the children unless a node shows others.
    virtual std::vector<const Node*> dumpChildren() const;

protected:
    // Children z-sorted; called after a child's z changed.
    void sortChildren();

private:
    void insertChild(const NodeRef& child, int z);
    void detachChild(std::size_t index, bool cleanup);

    std::vector<NodeRef> m_children;
    Node* m_parent = nullptr;
    bool m_running = false;
    int m_tag = kNodeTagInvalid;
    int m_zOrder = 0;
    unsigned long m_orderOfArrival = 0;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    bool m_ignoreAnchorPointForPosition = false;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_vertexZ = 0;
    bool m_visible = true;
    std::optional<Mat4> m_additionalTransform;

    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
};

} // namespace engine
