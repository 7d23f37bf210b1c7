/*
 * Checks the order in which the touch dispatcher calls its handlers and which phases each one
 * gets, by comparing the log that probe handlers write. Targeted handlers come first and see
 * touches one at a time; returning true from began claims a touch and brings its later phases.
 * Standard handlers then receive, as a set, the touches that no targeted handler swallowed. A
 * table runs one touch through various registrations, and the later tests change the registrations
 * during dispatch, destroy a registered handler and let a layer register itself.
 */
#include "EngineFixture.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A handler that logs "name.phase" (with touch ids for standard handlers).
class Probe final : public TouchDelegate {
public:
    // The log is held by reference and must outlive the probe. In the initialisers the names in
    // brackets are the parameters, which hide the members of the same name.
    Probe(std::string name, std::vector<std::string>& log, bool claims) : name(std::move(name)), m_log(log), claims(claims) {}

    // Logs before running the hook, so the entry stands ahead of anything the hook causes. The
    // return value is the claim and decides whether later phases follow.
    bool ccTouchBegan(Touch& t, const TouchEvent& e) override
    {
        m_log.push_back(name + ".began" + std::to_string(t.getId()));
        if (onBegan) onBegan();
        return claims;
    }
    void ccTouchMoved(Touch& t, const TouchEvent&) override { m_log.push_back(name + ".moved" + std::to_string(t.getId())); }
    void ccTouchEnded(Touch& t, const TouchEvent&) override
    {
        m_log.push_back(name + ".ended" + std::to_string(t.getId()));
        if (onEnded) onEnded();
    }
    void ccTouchCancelled(Touch& t, const TouchEvent&) override
    {
        m_log.push_back(name + ".cancelled" + std::to_string(t.getId()));
    }
    void ccTouchesBegan(const TouchSet& s, const TouchEvent& e) override { logSet("began", s, e); }
    void ccTouchesMoved(const TouchSet& s, const TouchEvent& e) override { logSet("moved", s, e); }
    void ccTouchesEnded(const TouchSet& s, const TouchEvent& e) override { logSet("ended", s, e); }
    void ccTouchesCancelled(const TouchSet& s, const TouchEvent& e) override { logSet("cancelled", s, e); }

    std::string name;
    // Optional hooks, run after logging, that let a test change the dispatcher's handlers in the
    // middle of a dispatch.
    std::function<void()> onBegan, onEnded;
    // Taken from the event, so it also counts touches that were swallowed before reaching this
    // handler. Like lastSet, it is overwritten by each standard callback.
    std::size_t lastAllTouches = 0;
    TouchSet lastSet;

private:
    // Joins the ids without a separator: a set of touches 0 and 1 would log as "std.began01". The
    // event's total is kept apart from the set, because the two differ once a touch has been
    // swallowed.
    void logSet(const char* phase, const TouchSet& s, const TouchEvent& e)
    {
        std::string ids;
        for (const auto& t : s) ids += std::to_string(t->getId());
        m_log.push_back(name + "." + phase + ids);
        lastAllTouches = e.allTouches.size();
        lastSet = s;
    }
    std::vector<std::string>& m_log;
    bool claims;
};

// One row of registration data. The swallows and claims flags matter for targeted handlers alone:
// standard registration takes no swallow flag, and the claim is returned only from ccTouchBegan.
struct HandlerSpec {
    const char* name;
    bool targeted;
    int priority;
    bool swallows;
    bool claims;
};

struct DispatchCase {
    const char* name;
    std::vector<HandlerSpec> handlers;   // registered in this order
    // Must match exactly, so a handler that wrongly gets a phase fails the row just as a missing
    // call does.
    std::vector<std::string> expected;   // log of one touch (id 0) beginning, moving and ending
};

class DispatchTable : public EngineTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTable, HandlersSeeTheTouchInOrder)
{
    const DispatchCase& c = GetParam();
    std::vector<std::string> log;
    // The dispatcher is given raw pointers, so each probe lives on the heap, where growth of the
    // vector cannot move it. Declared after the log, the probes are destroyed before it.
    std::vector<std::unique_ptr<Probe>> probes;
    TouchDispatcher& d = director().getTouchDispatcher();
    for (const HandlerSpec& h : c.handlers) {
        probes.push_back(std::make_unique<Probe>(h.name, log, h.claims));
        if (h.targeted)
            d.addTargetedDelegate(probes.back().get(), h.priority, h.swallows);
        else
            d.addStandardDelegate(probes.back().get(), h.priority);
    }
    // All three phases are sent even if nobody claimed the touch; such rows then prove that moves
    // and ends stay silent.
    d.touchesBegan({{0, {10, 10}}});
    d.touchesMoved({{0, {20, 10}}});
    d.touchesEnded({{0, {20, 10}}});
    EXPECT_EQ(log, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DispatchTable,
    ::testing::Values(
        DispatchCase{"ascending priority",
                     {{"p5", true, 5, false, false}, {"m10", true, -10, false, false}, {"p0", true, 0, false, false}},
                     {"m10.began0", "p0.began0", "p5.began0"}},
        DispatchCase{"newest first at equal priority",
                     {{"old", true, 0, false, false}, {"new", true, 0, false, false}, {"low", true, -1, false, false}},
                     {"low.began0", "new.began0", "old.began0"}},
        DispatchCase{"a claim brings moves and the end",
                     {{"claims", true, 0, false, true}, {"ignores", true, 1, false, false}},
                     {"claims.began0", "ignores.began0", "claims.moved0", "claims.ended0"}},
        DispatchCase{"swallowing stops later handlers",
                     {{"std", false, -50, false, false}, {"later", true, 1, false, true}, {"swallow", true, 0, true, true}},
                     {"swallow.began0", "swallow.moved0", "swallow.ended0"}},
        DispatchCase{"a swallower that does not claim lets the touch on",
                     {{"std", false, 0, false, false}, {"swallow", true, 0, true, false}},
                     {"swallow.began0", "std.began0", "std.moved0", "std.ended0"}},
        DispatchCase{"claim without swallowing shares the touch",
                     {{"std", false, 0, false, false}, {"a", true, 0, false, true}, {"b", true, 1, false, true}},
                     {"a.began0", "b.began0", "std.began0", "a.moved0", "b.moved0", "std.moved0", "a.ended0", "b.ended0",
                      "std.ended0"}},
        DispatchCase{"standard handlers by priority too",
                     {{"s1", false, 1, false, false}, {"s0", false, 0, false, false}},
                     {"s0.began0", "s1.began0", "s0.moved0", "s1.moved0", "s0.ended0", "s1.ended0"}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "ascending
        // priority" becomes "ascending_priority". Two rows must not end up with the same name.
        std::string n = info.param.name;
        // The cast in the loop matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class TouchTest : public EngineTest {
protected:
    // Fetched through the director on each use, so the tests act on the same dispatcher that
    // layers register with.
    TouchDispatcher& dispatcher() { return director().getTouchDispatcher(); }
    // Belongs to the fixture and so outlives the probes, which are locals of the test bodies.
    std::vector<std::string> log;
};

TEST_F(TouchTest, StandardHandlersGetTheTouchesNobodySwallowed)
{
    Probe swallow("swallow", log, true), all("std", log, false);
    // Claims only touch 1.
    class Picky final : public TouchDelegate {
    public:
        // Logs nothing, so the log holds just what the standard handler received.
        bool ccTouchBegan(Touch& t, const TouchEvent&) override { return t.getId() == 1; }
    } picky;
    dispatcher().addTargetedDelegate(&picky, 0, true);
    dispatcher().addStandardDelegate(&all, 0);
    // Both touches arrive in one call. Touch 1 is claimed and swallowed, so the standard handler's
    // set shrinks to touch 0 while the event keeps both.
    dispatcher().touchesBegan({{0, {1, 1}}, {1, {2, 2}}});
    ASSERT_EQ(log, (std::vector<std::string>{"std.began0"}));
    EXPECT_EQ(all.lastAllTouches, 2u) << "the event still lists every touch on the view";
    // The split made at the beginning holds for moves: touch 1 still goes to its claimer alone.
    dispatcher().touchesMoved({{0, {5, 5}}, {1, {6, 6}}});
    EXPECT_EQ(log.back(), "std.moved0");
    ASSERT_EQ(all.lastSet.size(), 1u);
    // Heights count from the bottom: 768 - 1 = 767 before the move and 768 - 5 = 763 after it. The
    // start point stays at the first position.
    EXPECT_EQ(all.lastSet[0]->getPreviousLocation(), (Vec2{1, 767}));
    EXPECT_EQ(all.lastSet[0]->getLocation(), (Vec2{5, 763}));
    EXPECT_EQ(all.lastSet[0]->getStartLocation(), (Vec2{1, 767}));
}

TEST_F(TouchTest, WindowPointsAreTurnedBottomUp)
{
    Probe p("p", log, true);
    dispatcher().addStandardDelegate(&p, 0);
    // The id is 3 with no lower ids down, so ids need not start at 0. The y of 68 from the top
    // becomes 768 - 68 = 700.
    dispatcher().touchesBegan({{3, {100, 68}}});
    ASSERT_EQ(p.lastSet.size(), 1u);
    EXPECT_EQ(p.lastSet[0]->getLocation(), (Vec2{100, 700}));
    // Given the view height, the touch turns its point back to the top-down form it arrived in.
    EXPECT_EQ(p.lastSet[0]->getLocationInView(768), (Vec2{100, 68}));
    // A touch counts as active from its beginning until its end has been dispatched.
    EXPECT_EQ(dispatcher().activeTouches().size(), 1u);
    dispatcher().touchesEnded({{3, {100, 68}}});
    EXPECT_TRUE(dispatcher().activeTouches().empty());
}

TEST_F(TouchTest, CancelReachesOnlyTheClaimers)
{
    Probe a("a", log, true), b("b", log, false);
    dispatcher().addTargetedDelegate(&a, 0, false);
    dispatcher().addTargetedDelegate(&b, 1, false);
    dispatcher().touchesBegan({{0, {1, 1}}});
    // Handler b saw the beginning but returned false, so it has no claim and hears nothing of the
    // cancel.
    dispatcher().touchesCancelled({0});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began0", "b.began0", "a.cancelled0"}));
}

TEST_F(TouchTest, RemovingALaterHandlerDuringDispatchSkipsOnlyIt)
{
    Probe first("first", log, false), doomed("doomed", log, true), last("last", log, false);
    dispatcher().addTargetedDelegate(&first, 0, false);
    dispatcher().addTargetedDelegate(&doomed, 1, false);
    dispatcher().addTargetedDelegate(&last, 2, false);
    // The removal happens before the doomed handler's turn in the same pass. It must not be called
    // any more, and the handler behind it must not be skipped because the list changed.
    first.onBegan = [&] { dispatcher().removeDelegate(&doomed); };
    dispatcher().touchesBegan({{0, {1, 1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"first.began0", "last.began0"}));
    EXPECT_FALSE(dispatcher().isTargetedDelegate(&doomed));
}

TEST_F(TouchTest, HandlerAddedDuringDispatchJoinsFromTheNextTouch)
{
    Probe first("first", log, false), added("added", log, false);
    dispatcher().addTargetedDelegate(&first, 1, false);
    first.onBegan = [&] {
        // Priority 0 puts the new handler ahead of the running one at 1, a place this pass has
        // already gone by.
        dispatcher().addTargetedDelegate(&added, 0, false);
        first.onBegan = nullptr;
    };
    dispatcher().touchesBegan({{0, {1, 1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"first.began0"}));
    // The registration is in force once the dispatch has returned, without waiting for another
    // touch.
    EXPECT_TRUE(dispatcher().isTargetedDelegate(&added));
    // Adds nothing to the log, since nobody claimed touch 0. The next touch then reaches the new
    // handler first by its lower priority.
    dispatcher().touchesEnded({{0, {1, 1}}});
    dispatcher().touchesBegan({{1, {1, 1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"first.began0", "added.began1", "first.began1"}));
}

TEST_F(TouchTest, HandlerRemovingItselfOnEndAndDestroyedHandlersAreSafe)
{
    Probe keeper("keeper", log, true);
    Probe self("self", log, true);
    // Held by pointer so that the test can destroy it while it is still registered.
    auto forgotten = std::make_unique<Probe>("forgotten", log, true);
    dispatcher().addTargetedDelegate(&self, 0, false);
    dispatcher().addTargetedDelegate(&keeper, 1, false);
    dispatcher().addTargetedDelegate(forgotten.get(), 2, false);
    // The handler leaves while the end is being dispatched. The two behind it have claimed the
    // touch as well and must still get their ended call.
    self.onEnded = [&] { dispatcher().removeDelegate(&self); };
    dispatcher().touchesBegan({{0, {1, 1}}});
    dispatcher().touchesEnded({{0, {1, 1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"self.began0", "keeper.began0", "forgotten.began0", "self.ended0",
                                             "keeper.ended0", "forgotten.ended0"}));
    log.clear();
    forgotten.reset();   // never unregistered: its destructor leaves the dispatcher
    dispatcher().touchesBegan({{1, {1, 1}}});
    // One handler removed itself and another was destroyed, so a single entry is left.
    EXPECT_EQ(log, (std::vector<std::string>{"keeper.began1"}));
}

TEST_F(TouchTest, RegisteringAgainReplacesThePriority)
{
    Probe a("a", log, false), b("b", log, false);
    dispatcher().addTargetedDelegate(&a, 0, false);
    dispatcher().addTargetedDelegate(&b, 1, false);
    // The second registration moves a from 0 to 2, behind b. It does not add another entry: the
    // log shows a once.
    dispatcher().addTargetedDelegate(&a, 2, false);
    dispatcher().touchesBegan({{0, {1, 1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"b.began0", "a.began0"}));
    EXPECT_EQ(dispatcher().priorityOf(&a), 2);
}

// A layer that claims every touch as a targeted handler.
class GrabLayer final : public Layer {
public:
    // Set while the layer is off the stage, so nothing is registered yet. Mode and priority are
    // remembered and used when the layer enters.
    GrabLayer()
    {
        setTouchMode(TouchMode::OneByOne);
        setTouchPriority(-5);
        setTouchEnabled(true);
    }
    bool ccTouchBegan(Touch&, const TouchEvent&) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(TouchTest, LayerRegistersWhileOnTheStage)
{
    auto scene = Scene::create();
    auto layer = std::make_shared<GrabLayer>();
    EXPECT_FALSE(dispatcher().isTargetedDelegate(layer.get()));
    scene->addChild(layer);
    director().runWithScene(scene);
    // After this frame the layer is on the running stage and registered with the mode and priority
    // from its constructor.
    frames(1);
    EXPECT_TRUE(dispatcher().isTargetedDelegate(layer.get()));
    EXPECT_EQ(dispatcher().priorityOf(layer.get()), -5);
    dispatcher().touchesBegan({{0, {1, 1}}});
    EXPECT_EQ(layer->began, 1);
    layer->removeFromParentAndCleanup(true);
    EXPECT_FALSE(dispatcher().isTargetedDelegate(layer.get()));
    // Touch 0 was never ended, so the new touch takes another id. The unchanged count shows that
    // the removed layer is no longer called.
    dispatcher().touchesBegan({{1, {1, 1}}});
    EXPECT_EQ(layer->began, 1);

    // Without a touch mode set, a layer registers as a standard handler. The scene is already
    // running, so adding the layer registers it at once.
    auto standard = Layer::create();
    standard->setTouchEnabled(true);
    scene->addChild(standard);
    EXPECT_TRUE(dispatcher().isStandardDelegate(standard.get()));
    // Switching touch off unregisters the layer although it stays in the scene.
    standard->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher().isStandardDelegate(standard.get()));
}

} // namespace
