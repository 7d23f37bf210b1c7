/*
 * Drives menus through the real touch dispatcher and reads back item state, image visibility and
 * recorded activation points. The fixture runs a scene with one menu holding one three-image item,
 * and its helpers send a single touch with id 0. A press inside the item is claimed and selects
 * it, moves update the selection, and a release inside fires the callback with the release point.
 * Presses that the menu declines go on to a standard handler, which the tests use to see what was
 * swallowed.
 */
#include "EngineFixture.h"

#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/MenuItemToggle.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SceneDump.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A plain node with a size is enough for an item image, because the tests read only its visibility
// and the area it gives the item.
NodeRef image(float w, float h)
{
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// Counts the touches that reach it as a standard handler.
class Below final : public TouchDelegate {
public:
    // Adds the size of the set, since one call can carry several touches.
    void ccTouchesBegan(const TouchSet& touches, const TouchEvent&) override { began += static_cast<int>(touches.size()); }
    int began = 0;
};

class MenuTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        normal = image(100, 40);
        pressed = image(100, 40);
        disabled = image(100, 40);
        // The point is read inside the callback, so a test fails if the item stores it only after
        // calling.
        item = MenuItemSprite::create(normal, pressed, disabled, [this](MenuItem* sender) {
            activations.push_back(sender->getActivationPoint());
        });
        // Item centred on window point (200, 300): it covers x 150..250, y 280..320.
        item->setPosition(200, 300);
        // A new menu sits at the window centre. Moving it to the origin makes item positions equal
        // to window points.
        menu = Menu::create({item});
        menu->setPosition(0, 0);
        scene->addChild(menu);
        director().runWithScene(scene);
        frames(1);
    }
    // Window points with the origin at the bottom-left, as the engine uses them.
    void down(float x, float y) { director().getTouchDispatcher().touchesBegan({{0, {x, 768 - y}}}); }
    // The dispatcher takes y from the top of a window 768 high, so y 310 is sent as 458 and comes
    // out as 310 again.
    void move(float x, float y) { director().getTouchDispatcher().touchesMoved({{0, {x, 768 - y}}}); }
    void up(float x, float y) { director().getTouchDispatcher().touchesEnded({{0, {x, 768 - y}}}); }

    SceneRef scene;
    NodeRef normal, pressed, disabled;
    MenuItemSpriteRef item;
    MenuRef menu;
    // One entry per callback, so the size doubles as the number of activations.
    std::vector<Vec2> activations;
};

TEST_F(MenuTest, RegistersAtMenuPriorityAndSwallows)
{
    TouchDispatcher& d = director().getTouchDispatcher();
    EXPECT_TRUE(d.isTargetedDelegate(menu.get()));
    EXPECT_EQ(d.priorityOf(menu.get()), kMenuHandlerPriority);
    Below below;
    // Targeted handlers run before standard ones whatever the priorities, so the menu gets the
    // first say on each touch here.
    d.addStandardDelegate(&below, 1);
    down(200, 300);
    up(200, 300);
    EXPECT_EQ(below.began, 0) << "a claimed touch is swallowed";
    down(10, 10);
    up(10, 10);
    EXPECT_EQ(below.began, 1) << "a touch beside every item passes";
}

TEST_F(MenuTest, PressShowsSelectedImageAndReleaseInsideActivatesWithTheLocalPoint)
{
    // Press and release fall on different item points, (10, 10) and (90, 30), so the stored point
    // shows which of the two was used.
    down(160, 290);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(activations.empty()) << "nothing fires on press";
    move(240, 310);
    up(240, 310);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // Stops the test if nothing fired, because the lines below index the first entry.
    ASSERT_EQ(activations.size(), 1u);
    // The callback saw the point of this very release, in item space.
    EXPECT_NEAR(activations[0].x, 90, 1e-3);
    EXPECT_NEAR(activations[0].y, 30, 1e-3);
    EXPECT_EQ(item->getActivationPoint(), activations[0]);
}

TEST_F(MenuTest, ReleaseOutsideActivatesNothingAndKeepsTheLastPoint)
{
    down(200, 300);
    up(210, 305);
    ASSERT_EQ(activations.size(), 1u);
    // A copy of the first release point, (60, 25) in item space, to compare after the later press
    // has failed.
    Vec2 kept = item->getActivationPoint();
    down(200, 300);
    move(400, 500);
    EXPECT_FALSE(item->isSelected()) << "a finger that leaves the item unselects it";
    up(400, 500);
    EXPECT_EQ(activations.size(), 1u);
    EXPECT_EQ(item->getActivationPoint(), kept);
    down(200, 300);
    move(400, 500);
    move(200, 300);
    EXPECT_TRUE(item->isSelected()) << "coming back selects it again";
    // The second activation in total: one from the first tap and one from here. Leaving the item
    // did not end the tracking of this touch.
    up(201, 301);
    EXPECT_EQ(activations.size(), 2u);
}

TEST_F(MenuTest, DisabledItemShowsItsImageAndTakesNoTouch)
{
    // The images swap within the setter; no frame is run before the check.
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    Below below;
    director().getTouchDispatcher().addStandardDelegate(&below, 1);
    down(200, 300);
    up(200, 300);
    EXPECT_TRUE(activations.empty());
    // With its only item disabled the menu declines the press, so even a swallowing menu lets it
    // through.
    EXPECT_EQ(below.began, 1);
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(MenuTest, HiddenMenuOrAncestorTakesNoTouch)
{
    menu->setVisible(false);
    down(200, 300);
    up(200, 300);
    menu->setVisible(true);
    // The menu itself is visible again, so only the hidden ancestor can stop this tap.
    scene->setVisible(false);
    down(200, 300);
    up(200, 300);
    EXPECT_TRUE(activations.empty());
    // Visibility is restored first, leaving the disabled menu as the sole reason for the next
    // refusal.
    scene->setVisible(true);
    menu->setEnabled(false);
    down(200, 300);
    up(200, 300);
    EXPECT_TRUE(activations.empty());
}

TEST_F(MenuTest, ActivationPointIsInUnscaledItemSpace)
{
    item->setScale(2);   // now covers x 100..300, y 260..340
    // Ten window units in from the left and bottom edges, which the scale of 2 turns into 5 item
    // units.
    down(110, 270);
    up(110, 270);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_NEAR(activations[0].x, 5, 1e-3);
    EXPECT_NEAR(activations[0].y, 5, 1e-3);
    // A part picker reads it: 4 parts across the width.
    int part = static_cast<int>(activations[0].x / item->getContentSize().width * 4);
    // 5 / 100 * 4 = 0.2, cut to part 0. The content width stays 100 under scaling, so point and
    // width share the same units.
    EXPECT_EQ(part, 0);
}

TEST_F(MenuTest, NonSwallowingMenuSharesTheTouchWithLowerHandlers)
{
    // The menu is already registered here, so the setting has to reach the existing registration
    // too.
    menu->setSwallowsTouches(false);
    Below below;
    director().getTouchDispatcher().addStandardDelegate(&below, 1);
    down(200, 300);
    up(200, 300);
    EXPECT_EQ(activations.size(), 1u);
    EXPECT_EQ(below.began, 1);
}

TEST_F(MenuTest, CancelledTouchUnselectsWithoutActivating)
{
    down(200, 300);
    // Cancelling takes touch ids alone; no position is involved, so there is no point that could
    // activate the item.
    director().getTouchDispatcher().touchesCancelled({0});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(activations.empty());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST_F(MenuTest, ActivationThatRemovesTheMenuIsSafe)
{
    // The callback belongs to an item inside the menu. A strong pointer in it would form a cycle
    // and could keep the menu from expiring.
    std::weak_ptr<Menu> weak = menu;
    item->setCallback([weak](MenuItem*) {
        if (auto m = weak.lock()) m->removeFromParentAndCleanup(true);
    });
    // Dropping the fixture's references leaves the tree as owner, so the callback removes a menu
    // that is still handling the release.
    menu.reset();
    item.reset();
    down(200, 300);
    up(200, 300);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, ToggleStepsThroughItsItemsBeforeCalling)
{
    // The two items differ in size, so the toggle's content size shows which one is current.
    auto off = MenuItem::create();
    off->setContentSize({50, 50});
    auto on = MenuItem::create();
    on->setContentSize({60, 60});
    std::vector<unsigned> seen;
    // The sender is the toggle, not the inner item, which makes the cast valid. Reading the index
    // in the callback shows that the step came first: the first tap records 1.
    auto toggle = MenuItemToggle::create({off, on}, [&](MenuItem* sender) {
        seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
    });
    toggle->setPosition(500, 500);
    menu->addChild(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), (Size{50, 50}));
    down(500, 500);
    // The toggle passes the press on to its current item.
    EXPECT_TRUE(off->isSelected());
    up(500, 500);
    EXPECT_EQ(seen, (std::vector<unsigned>{1}));
    EXPECT_EQ(toggle->selectedItem(), on);
    EXPECT_EQ(toggle->getContentSize(), (Size{60, 60}));
    // Just the current item is a child of the toggle; the other is detached until its turn.
    EXPECT_EQ(on->getParent(), toggle.get());
    EXPECT_EQ(off->getParent(), nullptr);
    // The second tap steps past the last of two items and wraps from index 1 to 0.
    down(500, 500);
    up(500, 500);
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
    // Disabling must reach the detached item as well, or it would come back enabled on a later
    // step.
    toggle->setEnabled(false);
    EXPECT_FALSE(off->isEnabled());
    EXPECT_FALSE(on->isEnabled());
    nlohmann::json state = SceneDump::node(*toggle)["state"];
    EXPECT_EQ(state["enabled"], false);
    EXPECT_EQ(state["selectedIndex"], 0);
}

TEST_F(MenuTest, AlignVerticallyStacksItemsAboutTheCentre)
{
    auto a = MenuItem::create();
    a->setContentSize({10, 20});
    auto b = MenuItem::create();
    b->setContentSize({10, 30});
    auto m = Menu::create({a, b});
    // From the top edge at 30, a fills 30 to 10 with its centre at 20. After the gap of 10, b
    // fills 0 to -30 with its centre at -15.
    m->alignItemsVertically(10);
    // Total height 20 + 10 + 30 = 60, centred on 0.
    EXPECT_NEAR(a->getPositionY(), 20, 1e-4);
    EXPECT_NEAR(b->getPositionY(), -15, 1e-4);
    EXPECT_EQ(m->getPosition(), (Vec2{512, 384})) << "a new menu sits at the window centre";
    // Two widths of 10 without a gap span -10 to 10, so the centres are -5 and 5.
    m->alignItemsHorizontally(0);
    EXPECT_NEAR(a->getPositionX(), -5, 1e-4);
    EXPECT_NEAR(b->getPositionX(), 5, 1e-4);
}

} // namespace
