// The editor's slider (knob drag, snap to the middle, release reported) and
// the eraser's finger tracker (one finger strokes, a second finger stops
// the segments, lifting or a cancelled touch ends the stroke).
#include "fakes/DeviceProfileSetup.h"

#include "editor/steps/PDEditorSliderController.h"
#include "editor/steps/PDEditorTouchHandler.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/data/Files.h"

#include <gtest/gtest.h>

namespace {

// The fixture is itself the slider's delegate, so the reports land in a member that the tests can
// read directly.
class SliderTest : public ::testing::Test, public PDEditorSliderControllerDelegate {
protected:
    void SetUp() override
    {
        engine::Director::resetShared();
        platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
        engine::FileUtils::shared().setBundleRoot(PLANDREL_BUNDLE_DIR);
        // A fatal failure in SetUp skips the test body, so no test runs on a wrong profile or
        // without the sprite sheet.
        ASSERT_TRUE(fakes::useDeviceProfile("tablet"));
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
        LocalizationHelper::changeLanguageTo("en", false);
        // Loaded before any slider is made, because the panel's frame comes from this sheet and
        // the knob's geometry is measured from the panel's size.
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("hud_editor.plist"));
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }
    void TearDown() override
    {
        // The test's own hold on the scene goes first, then the director's, and only then the
        // frames and textures that the nodes were drawn with.
        scene.reset();
        engine::Director::resetShared();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        LocalizationHelper::reset();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(engine::kFrameStep);
    }
    void sliderControllerWithTag(int tag, float value) override { reports.push_back({tag, value}); }

    // A slider on the stage at the bottom centre, shown, with this test as its delegate.
    PDEditorSliderControllerRef shownSlider()
    {
        auto s = PDEditorSliderController::controllerWithLabel("Detail", "slow", "fast");
        s->setTag(101);
        s->setAnchorPoint({0.5f, 0.544f});
        s->setPosition({512, 0.05f * 768});
        // The resting place has to be known before showWithDuration, which brings the slider to
        // it.
        s->setVisiblePosition(s->getPosition());
        scene->addChild(s);
        // The test framework owns this object, so the deleter does nothing; an ordinary one would
        // delete the running test. The member keeps the pointer alive for as long as the fixture.
        holder = std::shared_ptr<PDEditorSliderControllerDelegate>(this, [](PDEditorSliderControllerDelegate*) {});
        s->setDelegate(holder);
        s->showWithDuration(0.5f);
        // The steps have to outlast the half-second show, so that the knob's position is measured
        // on a slider at rest.
        frames(60);
        return s;
    }
    // The knob's point at value v, in window points (origin bottom-left).
    static engine::Vec2 knobAt(const PDEditorSliderController& s, float v)
    {
        // The value runs linearly along the zone, in the slider's own coordinates, before the
        // conversion to the window. With the zone starting at 0.12 of the width and 0.762 wide,
        // 0.5 lies at 0.501 of the width.
        auto k = s.knob();
        return s.convertToWorldSpace({k->startPosition().x + v * k->dragZone(), k->startPosition().y});
    }
    // Plays one whole touch: down, two moves, up, all under the same id. The dispatcher takes
    // points from the top left, so every y is flipped against the view height; 100 in a view 768
    // high becomes 668.
    void drag(engine::Vec2 from, engine::Vec2 to, int id = 0)
    {
        auto& d = engine::Director::shared().getTouchDispatcher();
        const float h = d.getViewHeight();
        d.touchesBegan({{id, {from.x, h - from.y}}});
        // The first move goes halfway in x but already to the final y.
        d.touchesMoved({{id, {(from.x + to.x) / 2, h - to.y}}});
        d.touchesMoved({{id, {to.x, h - to.y}}});
        d.touchesEnded({{id, {to.x, h - to.y}}});
    }

    engine::SceneRef scene;
    std::shared_ptr<PDEditorSliderControllerDelegate> holder;
    std::vector<std::pair<int, float>> reports;
};

} // namespace

TEST_F(SliderTest, TheKnobSitsOnTheScrollAreaAtTheGivenValue)
{
    auto s = shownSlider();
    auto k = s->knob();
    ASSERT_TRUE(k);
    const engine::Size size = s->getContentSize();
    ASSERT_GT(size.width, 0) << "the panel's frame is in the sheet";
    EXPECT_FLOAT_EQ(k->startPosition().x, 0.12f * size.width);
    EXPECT_FLOAT_EQ(k->startPosition().y, 0.46f * size.height);
    EXPECT_FLOAT_EQ(k->dragZone(), 0.762f * size.width);
    // No frame is run after setting the value, so the knob has to move at once. For 0.25 it stands
    // at 0.1905 + 0.12 = 0.3105 of the width.
    for (float v : {0.0f, 0.25f, 0.75f, 1.0f}) {
        s->setSliderValue(v);
        EXPECT_FLOAT_EQ(k->getPosition().x, v * 0.762f * size.width + 0.12f * size.width) << v;
        EXPECT_FLOAT_EQ(s->sliderValue(), v);
    }
}

TEST_F(SliderTest, ReleasingReportsTheValueAndNearTheMiddleSnapsToHalf)
{
    auto s = shownSlider();
    struct Case {
        const char* name;
        float startValue;
        float dropDx;  // points from the middle of the zone where the finger lifts
        float expected;
    };
    // The zone is in the slider's units and middleX in window points; adding them works only while
    // nothing scales the slider.
    const float zone = s->knob()->dragZone();
    const float middleX = knobAt(*s, 0.5f).x;
    const std::vector<Case> cases = {
        {"far left, past the end", 0.5f, -zone, 0.0f},
        {"far right, past the end", 0.5f, zone, 1.0f},
        {"19 points right of the middle", 0.2f, 19, 0.5f},
        {"19 points left of the middle", 0.9f, -19, 0.5f},
        {"21 points right of the middle", 0.2f, 21, 0.5f + 21 / zone},
        {"a quarter", 0.9f, -zone / 4, 0.25f},
    };
    for (const auto& c : cases) {
        // Each case starts at a value other than the expected one, so a knob that did not move
        // cannot pass.
        s->setSliderValue(c.startValue);
        const engine::Vec2 grab = knobAt(*s, c.startValue);
        reports.clear();
        drag(grab, {middleX + c.dropDx, grab.y});
        // The drag makes two moves but must give one report, the one on release.
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0].first, 101) << c.name << ": the slider's own tag";
        EXPECT_NEAR(reports[0].second, c.expected, 1e-5f) << c.name;
        // The tolerance above would accept a value merely close to the middle; the snap has to
        // give 0.5 itself. The cases at 19 and 21 points hold its reach between those two
        // distances.
        if (c.expected == 0.5f) EXPECT_EQ(reports[0].second, 0.5f) << c.name << ": exactly the middle";
        EXPECT_FALSE(s->knob()->isPressed());
    }
    // A knob put back where it was still reports its release.
    reports.clear();
    const engine::Vec2 grab = knobAt(*s, s->sliderValue());
    drag(grab, grab);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SliderTest, OnlyTheKnobOfAShownSliderTakesTouches)
{
    auto s = shownSlider();
    s->setSliderValue(0.25f);
    // Beside the knob: not taken, nothing reported.
    const engine::Vec2 knob = knobAt(*s, 0.25f);
    // The touch begins 80 points from the knob's centre, and a touch not taken at its beginning
    // must not move the knob later in the drag.
    drag({knob.x + 80, knob.y}, {knob.x + 200, knob.y});
    EXPECT_TRUE(reports.empty());
    EXPECT_FLOAT_EQ(s->sliderValue(), 0.25f);

    // With a duration of 0 the slider is hidden at its hidden position at once; no frames are run
    // before the checks below.
    s->hideWithDuration(0);
    // Aims at the point where the knob stood while the slider was shown.
    drag(knob, {knob.x + 100, knob.y});
    EXPECT_TRUE(reports.empty()) << "a hidden slider";
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getPosition(), s->hiddenPosition());

    s->showWithDuration(0.5f);
    frames(60);
    EXPECT_NEAR(s->getPosition().x, s->visiblePosition().x, 1e-3f);
    EXPECT_NEAR(s->getPosition().y, s->visiblePosition().y, 1e-3f);
    // A cancelled drag reports nothing.
    auto& d = engine::Director::shared().getTouchDispatcher();
    // The earlier knob point is valid again, because the slider is back at its resting place and
    // its value is still 0.25.
    d.touchesBegan({{4, {knob.x, d.getViewHeight() - knob.y}}});
    d.touchesCancelled({4});
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(s->knob()->isPressed());
}

namespace {

// Writes every callback into one list of strings, so a single comparison checks the order, the
// points and that nothing extra was called.
class Recorder final : public PDEditorTouchHandlerDelegate {
public:
    void touchStarted() override { log.push_back("start"); }
    void touchAppearedAtPoint(engine::Vec2 p) override { log.push_back("at " + str(p)); }
    void touchAppearedAtPoint(engine::Vec2 p, engine::Vec2 previous) override
    {
        log.push_back("segment " + str(previous) + " -> " + str(p));
    }
    void touchEnded() override { log.push_back("end"); }
    // The cast drops fractions, which is enough for the whole-number points used in these tests.
    static std::string str(engine::Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    std::vector<std::string> log;
};

class TouchHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::resetShared();
        ASSERT_TRUE(fakes::useDeviceProfile("tablet"));
        handler.setDelegate(recorder);
        // The dispatcher is given the plain address of a member. TearDown resets the director
        // while the fixture's members still exist.
        engine::Director::shared().getTouchDispatcher().addStandardDelegate(&handler, 1);
    }
    void TearDown() override { engine::Director::resetShared(); }
    engine::TouchDispatcher& d() { return engine::Director::shared().getTouchDispatcher(); }
    // View points (origin top-left), as a touch screen reports them.
    PDEditorTouchHandler handler;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

TEST_F(TouchHandlerTest, OneFingerStrokesSegmentBySegmentInEnginePoints)
{
    d().touchesBegan({{0, {100, 668}}});  // (100, 100) from the bottom-left
    EXPECT_TRUE(handler.isTouchActive());
    EXPECT_FALSE(handler.isTouchMoving());
    d().touchesMoved({{0, {130, 668}}});
    // The y falls from 668 to 628 in view points, which is a rise from 100 to 140 in engine
    // points.
    d().touchesMoved({{0, {130, 628}}});
    EXPECT_TRUE(handler.isTouchMoving());
    EXPECT_FLOAT_EQ(handler.currentTouchDistance(), 100 - 130) << "start x minus current x";
    d().touchesEnded({{0, {130, 628}}});
    // Touching down logs only "start". Each move then gives the new point first and the segment
    // from the previous point second.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start", "at 130,100", "segment 100,100 -> 130,100",
                                                       "at 130,140", "segment 130,100 -> 130,140", "end"}));
    EXPECT_FALSE(handler.isTouchActive());
    EXPECT_FLOAT_EQ(handler.currentTouchPosition().x, 0);
}

TEST_F(TouchHandlerTest, ASecondFingerStopsTheSegmentsAndLiftingEitherEndsTheStroke)
{
    d().touchesBegan({{0, {100, 668}}});
    d().touchesBegan({{1, {500, 668}}});
    d().touchesMoved({{0, {150, 668}}, {1, {550, 668}}});
    // Finger 0 is still down here; lifting the second one is enough to end the stroke, and the
    // moves made with two fingers down leave no trace in the log.
    d().touchesEnded({{1, {550, 668}}});
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start", "end"}));
    EXPECT_FALSE(handler.isTouchActive());
}

TEST_F(TouchHandlerTest, ACancelledTouchEndsTheStrokeLikeALiftedFinger)
{
    d().touchesBegan({{0, {100, 668}}});
    d().touchesMoved({{0, {120, 668}}});
    // A cancel carries only the id and no point, yet the log must close with the same "end" as a
    // lift.
    d().touchesCancelled({0});
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start", "at 120,100", "segment 100,100 -> 120,100", "end"}));
    EXPECT_FALSE(handler.isTouchActive());
    EXPECT_FALSE(handler.isTouchMoving());
}

TEST_F(TouchHandlerTest, AGoneDelegateHearsNothing)
{
    // Drops the fixture's reference to the recorder; the handler must still follow the touch to
    // its end and return to inactive.
    recorder.reset();
    d().touchesBegan({{0, {100, 668}}});
    d().touchesEnded({{0, {100, 668}}});
    EXPECT_FALSE(handler.isTouchActive());
}
