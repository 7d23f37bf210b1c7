/*
 * Checks the node tree: transforms, child order, colour cascade, lifecycle calls and scheduled
 * callbacks. Transform tests compare hand-worked points, some of them in both directions.
 * Lifecycle and scheduler tests run a scene through the director, advance it with frames() and
 * then read a log or counters. Enter calls and updates reach a node only while it is on the stage,
 * meaning inside the running scene. The times assume 60 frames a second, so 6 frames add up to 0.1
 * seconds.
 */
#include "EngineFixture.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/input/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// One placement and one point traced through it. Worked for the row with scales 2 and 3: the
// anchor of a 100 x 50 node is (50, 25), so (0, 0) lies (-50, -25) from it. Scaling gives (-100,
// -75), and the position (100, 100) brings that to (0, 25).
struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    // Rotation is in degrees and clockwise. In the row that turns 90 about the centre, the point
    // (20, 10) is (10, 0) from the anchor, turns to (0, -10) and lands on (50, 40).
    float scaleX, scaleY, rotation;
    // When set, the node's origin sits on the position rather than its anchor point.
    bool ignoreAnchor;
    Vec2 local;      // a point in node space
    Vec2 expected;   // where it lands in the parent
};

class NodeTransformTest : public EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsNodePointsIntoTheParentAndBack)
{
    const TransformCase& c = GetParam();
    // The parent keeps its default placement, so world space and parent space are the same here.
    auto parent = Node::create();
    auto node = Node::create();
    parent->addChild(node);
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);

    Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.expected.x, 1e-3) << c.name;
    EXPECT_NEAR(world.y, c.expected.y, 1e-3) << c.name;
    // Starts from the expected point, not from the computed one, so matching errors in the two
    // directions cannot cancel out.
    Vec2 back = node->convertToNodeSpace(c.expected);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
}

// Hand-worked: the anchor point of the content sits on the position; scale
// and clockwise rotation turn about it.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeTransformTest,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {5, 5}, {15, 25}},
        TransformCase{"centre anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {50, 75}},
        TransformCase{"scaled about anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {0, 0}, {0, 25}},
        TransformCase{"negative x scale mirrors", {100, 100}, {0, 0}, {100, 50}, -1, 1, 0, false, {10, 0}, {90, 100}},
        TransformCase{"90 degrees is clockwise", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, false, {10, 0}, {0, -10}},
        TransformCase{"rotation about centre", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, false, {20, 10}, {50, 40}},
        TransformCase{"ignore anchor keeps origin on position", {10, 10}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true,
                      {0, 0}, {10, 10}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores; the cast keeps isalnum defined
        // for negative chars.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(EngineTest, NestedTransformsCompose)
{
    auto a = Node::create();
    auto b = Node::create();
    a->addChild(b);
    a->setPosition(100, 0);
    a->setScale(2);
    b->setPosition(10, 10);
    // The point (1, 1) becomes (11, 11) in a, then (122, 22) in the world: the child's offset is
    // doubled by the parent's scale as well.
    Vec2 w = b->convertToWorldSpace({1, 1});
    EXPECT_NEAR(w.x, 100 + 2 * 11, 1e-4);
    EXPECT_NEAR(w.y, 2 * 11, 1e-4);
    // Measured from b's anchor point, which lies on b's position, so x is 100 + 2 * 10.
    Vec2 ar = b->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(ar.x, 120, 1e-4);
}

TEST_F(EngineTest, BoundingBoxIncludesScaleAndRotation)
{
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    n->setScale(2);
    // Scaled, the node is 200 x 100 about (200, 100), which puts its lower left corner at (100,
    // 50).
    Rect r = n->boundingBox();
    EXPECT_NEAR(r.origin.x, 100, 1e-3);
    EXPECT_NEAR(r.origin.y, 50, 1e-3);
    EXPECT_NEAR(r.size.width, 200, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);
    // The box stays aligned to the parent's axes, so a quarter turn swaps its width and height.
    n->setRotation(90);
    r = n->boundingBox();
    EXPECT_NEAR(r.size.width, 100, 1e-3);
    EXPECT_NEAR(r.size.height, 200, 1e-3);
}

TEST_F(EngineTest, VertexZAndAdditionalTransformEnterTheMatrix)
{
    auto n = Node::create();
    n->setVertexZ(-30);
    // Element 14 holds the z translation in the matrix's column order.
    EXPECT_FLOAT_EQ(n->nodeToParentTransform().m[14], -30);
    n->setPosition(5, 0);
    // The extra matrix adds to the node's own placement and does not replace it: x keeps 5 from
    // the position while y gains 7.
    n->setAdditionalTransform(Mat4::translation(0, 7, 0));
    Vec2 p = n->convertToWorldSpace({0, 0});
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 7, 1e-5);
    n->clearAdditionalTransform();
    EXPECT_NEAR(n->convertToWorldSpace({0, 0}).y, 0, 1e-5);
}

// A node whose own model-view replaces the 2D transform (a 3D group).
class Turned final : public Node {
public:
    // A quarter turn about the y axis, which takes +x to -z.
    Mat4 nodeToParentTransform() const override { return Mat4::rotation(degreesToRadians(90), 0, 1, 0); }
};

TEST_F(EngineTest, OverriddenTransformHookIsUsedForWorldMatrix)
{
    auto parent = Node::create();
    parent->setPosition(100, 0);
    auto t = std::make_shared<Turned>();
    parent->addChild(t);
    // (10, 0, 0) turns to (0, 0, -10), and the parent then moves x to 100. This fails if the world
    // matrix is built from the node's 2D fields and bypasses the virtual method.
    Vec3 p = t->nodeToWorldTransform().transformPoint(Vec3{10, 0, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.z, -10, 1e-4);
}

TEST_F(EngineTest, TouchConvertsIntoNodeSpace)
{
    auto n = Node::create();
    n->setPosition(100, 200);
    // A touch built directly takes its point bottom-up, so no flip takes place: (110, 205) less
    // (100, 200) is (10, 5).
    Touch touch(0, {110, 205});
    Vec2 p = n->convertTouchToNodeSpace(touch);
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
}

// Lists the tags in the parent's stored order. It is called without running a frame, so the
// children must already be sorted after each change.
std::vector<int> tagsOf(const NodeRef& parent)
{
    std::vector<int> tags;
    for (const auto& c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST_F(EngineTest, ChildrenSortByZAndKeepInsertionOrderAtEqualZ)
{
    auto p = Node::create();
    // The arguments are the child, its z order and its tag.
    p->addChild(Node::create(), 0, 1);
    p->addChild(Node::create(), -1, 2);
    p->addChild(Node::create(), 0, 3);
    p->addChild(Node::create(), 5, 4);
    p->addChild(Node::create(), 0, 5);
    // The child at z -1 comes first and the one at z 5 last; the three at z 0 keep the order in
    // which they were added.
    EXPECT_EQ(tagsOf(p), (std::vector<int>{2, 1, 3, 5, 4}));
    // Reordering to the same z puts the child last among its equals.
    p->reorderChild(p->getChildByTag(1).get(), 0);
    EXPECT_EQ(tagsOf(p), (std::vector<int>{2, 3, 5, 1, 4}));
    // Changing the order on the child itself also has to re-sort the parent's list.
    p->getChildByTag(4)->setZOrder(-2);
    EXPECT_EQ(tagsOf(p), (std::vector<int>{4, 2, 3, 5, 1}));
}

TEST_F(EngineTest, RemoveByTagAndFromParent)
{
    auto p = Node::create();
    auto a = Node::create();
    p->addChild(a, 0, 7);
    p->addChild(Node::create(), 0, 8);
    EXPECT_EQ(p->getChildByTag(7), a);
    EXPECT_EQ(p->getChildByTag<Node>(7), a);
    EXPECT_EQ(p->getChildByTag<Scene>(7), nullptr) << "the typed lookup checks the class";
    EXPECT_EQ(a->getParent(), p.get());
    p->removeChildByTag(7);
    EXPECT_EQ(p->getChildByTag(7), nullptr);
    // Removal clears the parent pointer; the local reference keeps the node alive for this check.
    EXPECT_EQ(a->getParent(), nullptr);
    p->getChildByTag(8)->removeFromParentAndCleanup(true);
    EXPECT_EQ(p->getChildrenCount(), 0u);
    EXPECT_EQ(p->getChildByTag(kNodeTagInvalid), nullptr);
}

TEST_F(EngineTest, OpacityAndColourCascadeOnlyWhenAsked)
{
    auto p = Node::create();
    auto c = Node::create();
    p->addChild(c);
    p->setOpacity(128);
    p->setColor({255, 0, 128});
    c->setOpacity(128);
    // Without cascading, a child shows its own values and ignores those of its parent.
    EXPECT_EQ(c->displayedOpacity(), 128);
    EXPECT_EQ(c->displayedColor(), (Color3B{255, 255, 255}));
    p->setCascadeOpacityEnabled(true);
    p->setCascadeColorEnabled(true);
    // 128 * 128 / 255 is about 64.3, shown as 64. The child's colour is white, so the product is
    // the parent's colour unchanged.
    EXPECT_EQ(c->displayedOpacity(), 64);
    EXPECT_EQ(c->displayedColor(), (Color3B{255, 0, 128}));
}

// Records lifecycle calls into a shared log.
class Logged : public Node {
public:
    // Keeps a reference to the log, which must outlive the node.
    Logged(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    // Logs before calling the base, which passes the call on to the children. Logging afterwards
    // would put the children's entries first.
    void onEnter() override
    {
        m_log.push_back(m_name + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        m_log.push_back(m_name + ".finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        m_log.push_back(m_name + ".exit");
        Node::onExit();
    }
    void cleanup() override
    {
        m_log.push_back(m_name + ".cleanup");
        Node::cleanup();
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST_F(EngineTest, EnterAndExitReachChildrenParentFirst)
{
    std::vector<std::string> log;
    auto scene = Scene::create();
    auto a = std::make_shared<Logged>("a", log);
    auto b = std::make_shared<Logged>("b", log);
    a->addChild(b);
    scene->addChild(a);
    EXPECT_TRUE(log.empty()) << "nothing enters before the scene runs";
    director().runWithScene(scene);
    frames(1);
    // The finish calls start only once the whole tree has entered.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "b.enter", "a.finish", "b.finish"}));
    EXPECT_TRUE(b->isRunning());

    log.clear();
    auto late = std::make_shared<Logged>("late", log);
    // The scene is already running, so both calls come from addChild itself without a frame in
    // between.
    scene->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.finish"}));

    log.clear();
    a->removeFromParentAndCleanup(true);
    // Cleanup follows only after every node of the removed branch has left the stage.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "b.exit", "a.cleanup", "b.cleanup"}));
    EXPECT_FALSE(b->isRunning());

    log.clear();
    // Passing false takes the node off the stage but spares its cleanup, so it can be added again
    // with its schedules intact.
    late->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"late.exit"}));
}

// Counts update calls.
class Ticker final : public Node {
public:
    void update(float dt) override
    {
        ++calls;
        // Summing the time steps lets a test check their length as well as the number of calls.
        total += dt;
    }
    int calls = 0;
    float total = 0;
};

TEST_F(EngineTest, ScheduledUpdateRunsOnlyOnStage)
{
    auto scene = Scene::create();
    auto t = std::make_shared<Ticker>();
    // Scheduling before the node has a parent is allowed; the request is kept until the node
    // enters the stage.
    t->scheduleUpdate();
    director().runWithScene(scene);
    frames(3);
    EXPECT_EQ(t->calls, 0) << "off the stage the update waits";
    scene->addChild(t);
    frames(6);
    EXPECT_EQ(t->calls, 6);
    EXPECT_NEAR(t->total, 0.1f, 1e-5);
    // Without cleanup the schedule is only paused, which is why no new scheduleUpdate is needed
    // after adding the node again.
    t->removeFromParentAndCleanup(false);
    frames(2);
    EXPECT_EQ(t->calls, 6);
    scene->addChild(t);
    frames(1);
    EXPECT_EQ(t->calls, 7) << "re-entering resumes without cleanup";
    t->unscheduleUpdate();
    frames(1);
    EXPECT_EQ(t->calls, 7);
}

TEST_F(EngineTest, NamedCallbacksRunAtTheirIntervalAndOnce)
{
    auto scene = Scene::create();
    director().runWithScene(scene);
    // This frame runs before anything is scheduled, so the counts below start from zero elapsed
    // time.
    frames(1);
    auto n = Node::create();
    scene->addChild(n);
    int periodic = 0, once = 0;
    n->schedule("tick", [&](float) { ++periodic; }, 0.5f);
    n->scheduleOnce("once", [&](float) { ++once; }, 0.25f);
    // 15 frames are 0.25 seconds: the single callback is due, the 0.5 second one is not.
    frames(15);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(periodic, 0);
    frames(15);
    EXPECT_EQ(periodic, 1);
    // 60 frames have passed since scheduling, 1 second in all, so the periodic callback has run
    // twice.
    frames(30);
    EXPECT_EQ(periodic, 2);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(n->isScheduled("once"));
    // The callback refers to a local counter, so it is also good that it ends before the test
    // returns.
    n->unschedule("tick");
    frames(60);
    EXPECT_EQ(periodic, 2);
}

TEST_F(EngineTest, NodeRemovingItselfInItsUpdateIsSafe)
{
    class SelfRemover final : public Node {
    public:
        // Runs inside the scheduler's pass, so the node leaves the tree and the schedule while
        // both are in use.
        void update(float) override { removeFromParentAndCleanup(true); }
    };
    auto scene = Scene::create();
    director().runWithScene(scene);
    frames(1);
    {
        // The inner block ends this reference before any frame runs, so the removal inside update
        // gives up the scene's hold on the node as well.
        auto n = std::make_shared<SelfRemover>();
        scene->addChild(n);
        n->scheduleUpdate();
    }
    // The second frame shows that the scheduler no longer calls the removed node.
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
