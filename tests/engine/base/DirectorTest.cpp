/*
 * Drives the director frame by frame and checks when scenes enter, finish and leave, how the fade
 * between them runs, and what reaches the renderer. LoggedScene writes its lifecycle calls into
 * the fixture's log, so one comparison shows both which calls came and in what order. Scene
 * changes are requested first and take effect in a following frame, which is why a step stands
 * between a request and its checks. Drawing is read back from a NullRenderer, which records the
 * calls with their quads and matrices.
 */
#include "EngineFixture.h"

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/NullRenderer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SceneDump.h"
#include "engine/nodes/TransitionFade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A scene that logs its lifecycle under a name.
class LoggedScene final : public Scene {
public:
    // The log is held by reference, so it must outlive the scene. It does for scenes the director
    // still holds: TearDown resets the director before the fixture's members are destroyed.
    LoggedScene(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void onEnter() override
    {
        m_log.push_back(m_name + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        m_log.push_back(m_name + ".finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        m_log.push_back(m_name + ".exit");
        Scene::onExit();
    }
    std::string className() const override { return "Logged" + m_name; }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class DirectorTest : public EngineTest {
protected:
    std::shared_ptr<LoggedScene> scene(const std::string& name) { return std::make_shared<LoggedScene>(name, log); }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, FirstSceneEntersAndFinishesItsEntry)
{
    auto a = scene("A");
    director().runWithScene(a);
    EXPECT_EQ(director().getRunningScene(), nullptr) << "the scene starts with the next frame";
    frames(1);
    EXPECT_EQ(director().getRunningScene(), a);
    // The first scene has nothing to fade from, so entry and finish fall in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.finish"}));
    EXPECT_EQ(director().runningSceneClassName(), "LoggedA");
}

TEST_F(DirectorTest, ReplaceFadesThroughBlackInHalfASecond)
{
    auto a = scene("A"), b = scene("B");
    director().runWithScene(a);
    frames(1);
    log.clear();
    director().replaceScene(b);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B.enter"})) << "the incoming scene enters as the fade starts";
    EXPECT_EQ(director().runningSceneClassName(), "TransitionFade");
    EXPECT_TRUE(a->isRunning());

    // A raw pointer is enough only while the director holds the fade; it is not used after the
    // swap at the end.
    auto* fade = dynamic_cast<TransitionFade*>(director().getRunningScene().get());
    ASSERT_NE(fade, nullptr);
    // The frame that put the fade on stage does not count towards its length, so the 0.5 s end 15
    // + 14 + 1 = 30 frames from here.
    frames(15);   // a quarter of a second: black
    EXPECT_EQ(fade->overlayOpacity(), 255);
    frames(14);
    EXPECT_EQ(log.size(), 1u) << "29 frames are short of 0.5 s";
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B.enter", "A.exit", "B.finish"}));
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorTest, FadeOpacityRisesThenFalls)
{
    auto a = scene("A"), b = scene("B");
    director().runWithScene(a);
    frames(1);
    director().replaceScene(b);
    frames(1);
    auto fade = std::dynamic_pointer_cast<TransitionFade>(director().getRunningScene());
    ASSERT_TRUE(fade);
    std::vector<int> opacities;
    // 29 frames, because the thirtieth ends the fade. Entry i is taken after i + 1 frames: index 6
    // is 7 frames in, 255 * 7 / 15 = 119, index 14 is full black and index 21 is 7 frames into the
    // way back, 255 * 8 / 15 = 136.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        opacities.push_back(fade->overlayOpacity());
    }
    EXPECT_NEAR(opacities[6], 255 * 7 / 15.0, 1);   // 7 frames into the first 15
    EXPECT_EQ(opacities[14], 255);
    EXPECT_NEAR(opacities[21], 255 * (1 - 7 / 15.0), 1);
    for (std::size_t i = 1; i < 15; ++i) EXPECT_GE(opacities[i], opacities[i - 1]);
    for (std::size_t i = 15; i < opacities.size(); ++i) EXPECT_LE(opacities[i], opacities[i - 1]);
}

TEST_F(DirectorTest, ReplacementDuringAFadeWaitsAndOnlyTheLatestIsShown)
{
    auto a = scene("A"), b = scene("B"), c = scene("C"), d = scene("D");
    director().runWithScene(a);
    frames(1);
    log.clear();
    director().replaceScene(b);
    frames(5);
    director().replaceScene(c);
    director().replaceScene(d);   // replaces C as the waiting target
    director().replaceScene(b);   // the scene being faded in: nothing more to do
    EXPECT_EQ(log, (std::vector<std::string>{"B.enter"}));
    // 35 frames take the fade to its end and past it, so a D still waiting would have entered by
    // now. Asking for B again has cleared it.
    frames(30);
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"B.enter", "A.exit", "B.finish"}));

    director().replaceScene(c);
    frames(3);
    director().replaceScene(d);
    frames(60);
    EXPECT_EQ(director().getRunningScene(), d);
    EXPECT_EQ(log, (std::vector<std::string>{"B.enter", "A.exit", "B.finish", "C.enter", "B.exit", "C.finish",
                                             "D.enter", "C.exit", "D.finish"}))
        << "the waiting scene fades in after the running fade, once";
}

TEST_F(DirectorTest, ReplaceWithoutTransitionSwapsAtTheNextFrame)
{
    auto a = scene("A"), b = scene("B");
    director().runWithScene(a);
    frames(1);
    log.clear();
    director().replaceSceneWithoutTransition(b);
    frames(1);
    // With no fade the old scene leaves before the new one enters, the reverse of the faded order.
    EXPECT_EQ(log, (std::vector<std::string>{"A.exit", "B.enter", "B.finish"}));
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST_F(DirectorTest, PauseFreezesActionsButKeepsDrawing)
{
    auto a = scene("A");
    director().runWithScene(a);
    frames(1);
    auto n = Node::create();
    a->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    director().pause();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    NullRenderer r;
    director().drawScene(r);
    EXPECT_EQ(r.framesBegun(), 1u);
    director().resume();
    EXPECT_TRUE(director().isNextDeltaTimeZero());
    frames(1);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3) << "the first frame after resuming is zero long";
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesAndEndLeavesTheStage)
{
    auto a = scene("A");
    director().runWithScene(a);
    NullRenderer r;
    director().mainLoop(&r);
    EXPECT_EQ(director().getTotalFrames(), 1u);
    director().stopAnimation();
    // While stopped, mainLoop neither steps nor draws: the total stays at 1, and the renderer
    // counts 2 frames over three calls.
    director().mainLoop(&r);
    EXPECT_EQ(director().getTotalFrames(), 1u);
    director().startAnimation();
    director().mainLoop(&r);
    EXPECT_EQ(director().getTotalFrames(), 2u);
    EXPECT_EQ(r.framesBegun(), 2u);
    log.clear();
    // The scene leaves within this call, with no further frame.
    director().end();
    EXPECT_EQ(log, (std::vector<std::string>{"A.exit"}));
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorTest, PurgeAndFrameHooksRun)
{
    int purges = 0, ticks = 0;
    int purgeId = director().addPurgeHook([&] { ++purges; });
    int frameId = director().addFrameHook([&] { ++ticks; });
    director().purgeCachedData();
    director().pause();
    frames(3);
    EXPECT_EQ(purges, 1);
    EXPECT_EQ(ticks, 3) << "frame hooks run while paused";
    director().removePurgeHook(purgeId);
    director().removeFrameHook(frameId);
    director().purgeCachedData();
    frames(1);
    EXPECT_EQ(purges, 1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorTest, CameraMapsZeroPlanePointsOneToOne)
{
    // The eye stands where half the window height fills 30 degrees: 384 / 0.5774 = 665.1. At that
    // distance one unit at z 0 is one point in the window.
    EXPECT_NEAR(director().getZEye(), 384 / std::tan(degreesToRadians(30)), 1e-2);
    for (Vec2 p : {Vec2{0, 0}, Vec2{1024, 768}, Vec2{100, 700}, Vec2{512, 384}}) {
        Vec2 w = director().worldToWindow({p.x, p.y, 0});
        EXPECT_NEAR(w.x, p.x, 1e-2);
        EXPECT_NEAR(w.y, p.y, 1e-2);
    }
    // Nearer the eye, points spread out from the centre.
    Vec2 near = director().worldToWindow({612, 384, 100});
    EXPECT_GT(near.x, 612);
}

TEST_F(DirectorTest, FarPlaneClipsGeometryBeyondIt)
{
    auto clipZ = [&](float distance) {
        // The point lies on the view axis at the given distance from the eye; a depth above 1 is
        // past the far plane. The matrix is asked for on each call, so the second check sees the
        // new plane.
        Vec3 ndc = director().projectionViewMatrix().transformPoint(Vec3{512, 384, director().getZEye() - distance});
        return ndc.z;
    };
    EXPECT_GT(clipZ(3000), 1) << "beyond 2500 is clipped";
    director().setFarPlane(5000);
    EXPECT_LT(clipZ(3000), 1) << "inside 5000 is drawn";
}

TEST_F(DirectorTest, DrawVisitsChildrenInZOrderWithTheirModelView)
{
    auto a = scene("A");
    auto back = LayerColor::create({255, 0, 0, 255}, 10, 10);
    auto front = LayerColor::create({0, 0, 255, 128}, 20, 20);
    front->setPosition(100, 50);
    // Added front first, so only the z values can give the expected order. The hidden layer has
    // the highest z and must add no call.
    a->addChild(front, 1);
    a->addChild(back, -1);
    auto hidden = LayerColor::create({0, 255, 0, 255});
    hidden->setVisible(false);
    a->addChild(hidden, 2);
    director().runWithScene(a);
    frames(1);
    NullRenderer r;
    director().drawScene(r);
    ASSERT_EQ(r.drawCalls().size(), 2u);
    EXPECT_EQ(r.drawCalls()[0].quads[0].bl.color, (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(r.drawCalls()[1].quads[0].tr.color, (Color4B{0, 0, 255, 128}));
    // Corners stay in the layer's own space; the position (100, 50) reaches the renderer through
    // the model view.
    EXPECT_EQ(r.drawCalls()[1].quads[0].tr.position, (Vec3{20, 20, 0}));
    EXPECT_EQ(r.drawCalls()[1].texture, nullptr);
    Mat4 expected = director().viewMatrix() * front->nodeToWorldTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(r.drawCalls()[1].modelView.m[i], expected.m[i], 1e-3);
}

TEST_F(DirectorTest, DumpListsTheTreeWithWorldMatrices)
{
    auto a = scene("A");
    auto n = Node::create();
    n->setPosition(10, 20);
    n->setContentSize({30, 40});
    n->setOpacity(77);
    a->addChild(n, 3, 55);
    director().runWithScene(a);
    frames(1);
    nlohmann::json j = SceneDump::node(*director().getRunningScene());
    EXPECT_EQ(j["class"], "LoggedA");
    ASSERT_EQ(j["children"].size(), 1u);
    const auto& c = j["children"][0];
    EXPECT_EQ(c["class"], "Node");
    EXPECT_EQ(c["tag"], 55);
    EXPECT_EQ(c["z"], 3);
    EXPECT_EQ(c["position"], nlohmann::json({10.0, 20.0}));
    EXPECT_EQ(c["size"], nlohmann::json({30.0, 40.0}));
    EXPECT_EQ(c["opacity"], 77);
    EXPECT_EQ(c["visible"], true);
    ASSERT_EQ(c["world"].size(), 16u);
    // The matrix is stored column by column, so the translation starts at element 12.
    EXPECT_EQ(c["world"][12], 10.0);
    EXPECT_EQ(c["world"][13], 20.0);
    // Keys that do not apply to a plain node are left out, not written as null.
    EXPECT_FALSE(c.contains("state"));
    EXPECT_FALSE(c.contains("text"));
}

} // namespace

TEST_F(DirectorTest, NotificationNodeDrawsAboveEverySceneAndOutlivesSceneChanges)
{
    director().runWithScene(scene("A"));
    frames(1);
    auto overlay = LayerColor::create({1, 2, 3, 255}, 5, 5);
    int updates = 0;
    overlay->schedule("count", [&](float) { ++updates; });
    director().setNotificationNode(overlay);
    EXPECT_TRUE(overlay->isRunning());

    director().getRunningScene()->addChild(LayerColor::create({9, 9, 9, 255}, 5, 5));
    director().replaceScene(scene("B"));
    // One frame to start the fade and 30 to run it. The overlay's scheduled update must tick in
    // each of them, so 31 also shows that the change costs it no frame.
    frames(31);
    EXPECT_EQ(director().runningSceneClassName(), "LoggedB");
    EXPECT_TRUE(overlay->isRunning()) << "a scene change leaves the overlay on the stage";
    EXPECT_EQ(updates, 31);

    // The layer given to A went with A, so B needs its own for the overlay to be drawn over.
    director().getRunningScene()->addChild(LayerColor::create({9, 9, 9, 255}, 5, 5));
    NullRenderer r;
    director().drawScene(r);
    ASSERT_EQ(r.drawCalls().size(), 2u);
    EXPECT_EQ(r.drawCalls().back().quads[0].bl.color, (Color4B{1, 2, 3, 255})) << "drawn last, so on top";

    director().setNotificationNode(nullptr);
    EXPECT_FALSE(overlay->isRunning());
}
