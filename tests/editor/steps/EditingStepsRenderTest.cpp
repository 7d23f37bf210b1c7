// The editing steps on a real canvas, drawn offscreen: a photo picked in the
// library becomes the pipeline's line art fitted into the frame, the
// filter's slider sets the edge radius, the eraser stamps the canvas and
// undo brings the filtered picture back exactly.
#include "fakes/RenderedShots.h"
#include "EditorFixture.h"

#include "editor/lineart/LineArtFilter.h"
#include "editor/steps/PDEditorStepErasing.h"
#include "editor/steps/PDEditorStepFilterAdjusting.h"
#include "editor/steps/PDEditorStepImageSelection.h"
#include "editor/steps/PDEditorStepThemeSelection.h"
#include "engine/render/HeadlessView.h"
#include "platform/picker/ImagePicker.h"
#include "platform/picker/PhotoAlbum.h"
#include "platform/picker/PickerBrowser.h"
#include "platform/picker/PictureReader.h"
#include "platform/ui/OverlayRoot.h"
#include "../../platform/EnvironmentOverride.h"

#include <nlohmann/json.hpp>

#include <cmath>

using M = PDEditorStepsManager;

namespace {

using fakes::tabletView;
const std::filesystem::path kPhotos = EDITOR_TEST_PHOTOS;

// The fixture behind all tests here. A test opens an editor, drives it with simulated touches,
// lets the background jobs answer, and then compares the editor's pictures byte for byte with ones
// computed by the helpers below.
class EditingSteps : public EditorTest {
protected:
    void SetUp() override
    {
        tabletView();  // the program's one GL view: the canvas draws through it
        m_env.set("PLANDREL_PICKER_FOLDER", kPhotos.string());
        // With no camera image set, a test starts without a camera button; tests that need one set
        // the variable before they open an editor.
        m_env.set("PLANDREL_PICKER_CAMERA_IMAGE", std::nullopt);
        EditorTest::SetUp();
    }
    void TearDown() override
    {
        // The picker and the filters are shared between tests, so an open library is closed and a
        // running filter job finishes before the base class takes its own state down.
        platform::ImagePicker::shared().dismiss();
        PDImageFilters::sharedImageFilters().waitIdle();
        EditorTest::TearDown();
    }

    // Gives null when the tag's step is of another type than T, since the cast is dynamic.
    template <class T>
    std::shared_ptr<T> step(const PDEditorRef& e, int tag)
    {
        return std::dynamic_pointer_cast<T>(e->getStepsManager()->getStepWithTag(tag));
    }
    // Finds the open library or camera among the overlay's children. Null means that none is open,
    // which the tests use to check that it closed. The raw pointer owns nothing, so fetch it anew
    // after anything that may close the browser.
    platform::PickerBrowser* browser()
    {
        for (const auto& child : platform::OverlayRoot::get()->getChildren())
            if (auto b = std::dynamic_pointer_cast<platform::PickerBrowser>(child)) return b.get();
        return nullptr;
    }
    // Every job started so far answered on the main thread.
    void finishJobs()
    {
        // The order matters: the picker's answer arrives with the next frame and is what starts
        // the filter job. Waiting for the filters first would find nothing to wait for, and the
        // line art would still be on its way.
        platform::ImagePicker::shared().waitIdle();
        frames(1);
        PDImageFilters::sharedImageFilters().waitIdle();
        frames(2);
    }
    // The library button, then the tile of `file`, as a player would.
    void pickFromLibrary(const PDEditorRef& e, const std::string& file)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on and its own checks run as well.
        auto selection = step<PDEditorStepImageSelection>(e, M::kImageSelection);
        ASSERT_TRUE(selection);
        auto menu = selection->getChildByTag(PDEditorStepImageSelection::kMenuTag);
        ASSERT_TRUE(menu);
        tapNode(menu->getChildByTag(PDEditorStepImageSelection::kLibraryTag));
        auto* b = browser();
        ASSERT_TRUE(b) << "the library opens";
        nlohmann::json state;
        b->dumpState(state);
        // The slot counts through the dumped tiles and also names the tile's rectangle, so both
        // must keep the same order. The jobs are finished before returning, so a caller sees the
        // result of the pick.
        for (std::size_t slot = 0; slot < state["tiles"].size(); ++slot)
            if (state["tiles"][slot]["file"] == file) {
                auto r = b->tileRect(static_cast<int>(slot));
                tap({r.midX(), r.midY()});
                finishJobs();
                return;
            }
        FAIL() << file << " is not in the library";
    }
    // Filtered line art of a photo, straight from the pipeline.
    static engine::Image pipeline(const engine::Image& photo, float rate)
    {
        // A local copy, because the filter's canvas takes a pointer to writable pixels. It must
        // stay alive until apply has returned, as the struct built below only points into it.
        engine::Image canvas = PDImageFilters::scaleDownImage(photo);
        LineArtFilter::Canvas pixels{canvas.data(), static_cast<std::uint32_t>(canvas.width()),
                                     static_cast<std::uint32_t>(canvas.height()), "RGBA"};
        auto lines = LineArtFilter::apply(pixels, rate, false);
        EXPECT_TRUE(lines.ok()) << lines.error;
        return engine::Image(static_cast<int>(lines.width), static_cast<int>(lines.height), std::move(lines.rgba), true);
    }
    static std::size_t differingPixels(const engine::Image& a, const engine::Image& b)
    {
        // Pictures of different size give the largest size_t, so a comparison with 0 fails instead
        // of reading past the smaller buffer.
        if (a.width() != b.width() || a.height() != b.height()) return std::size_t(-1);
        std::size_t n = 0;
        // Steps by whole RGBA pixels, so a pixel counts once however many of its channels differ.
        for (std::size_t i = 0; i < a.byteSize(); i += 4)
            n += std::memcmp(a.data() + i, b.data() + i, 4) != 0;
        return n;
    }
    // Canvas pixel at a window point (origin bottom-left); on a tablet the canvas covers the window.
    static engine::Color4B canvasAt(const engine::Image& canvas, engine::Vec2 p)
    {
        // Image rows run from the top and window points from the bottom, so y is flipped: on a
        // canvas 768 high, y = 600 reads row 768 - 1 - 600 = 167.
        return canvas.pixelAt(static_cast<int>(p.x), canvas.height() - 1 - static_cast<int>(p.y));
    }
    // An editor holding the line art of the 4:3 photo, on the given step.
    PDEditorRef editorOnStep(int tag)
    {
        auto e = open();
        settle();
        pickFromLibrary(e, "photo_4x3.jpg");
        // Picking a photo ends on the test play. The undo image is waited for before the steps
        // manager jumps to the wanted step, so the step starts with that work done.
        e->waitForUndoImage();
        e->getStepsManager()->showStepWithTag(tag);
        settle();
        EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), tag);
        return e;
    }
    void dragKnob(const PDEditorSliderController& slider, float fromValue, float toX)
    {
        // Grabs the knob where fromValue puts it, so fromValue must be the slider's present value
        // or the touch misses. The knob's place is its start position plus value times dragZone,
        // turned into window points. The release point may lie beyond the track.
        auto k = slider.knob();
        const engine::Vec2 grab =
            slider.convertToWorldSpace({k->startPosition().x + fromValue * k->dragZone(), k->startPosition().y});
        touch(engine::TouchPhase::Began, grab);
        touch(engine::TouchPhase::Moved, {(grab.x + toX) / 2, grab.y});
        touch(engine::TouchPhase::Moved, {toX, grab.y});
        touch(engine::TouchPhase::Ended, {toX, grab.y});
    }
    static float knobX(const PDEditorSliderController& slider, float value)
    {
        // The window x of a slider value, by the same formula as in dragKnob. Callers add or
        // subtract points to aim past an end or just beside the middle.
        auto k = slider.knob();
        return slider.convertToWorldSpace({k->startPosition().x + value * k->dragZone(), 0}).x;
    }
    // One finger from `from` by (dx, 0), lifted or cancelled.
    void stroke(engine::Vec2 from, float dx, bool cancelled = false)
    {
        // There is a single Moved event, so a stroke is one straight segment; a dx of 0 still
        // sends it, with no distance. The extra frame lets the editor act on the touch before the
        // test looks.
        touch(engine::TouchPhase::Began, from);
        touch(engine::TouchPhase::Moved, {from.x + dx, from.y});
        touch(cancelled ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, {from.x + dx, from.y});
        frames(1);
    }

    EnvironmentOverride m_env;
};

} // namespace

TEST_F(EditingSteps, LibraryPhotosBecomeThePipelinesLineArtFittedIntoTheFrame)
{
    // The photo fitted to 0.8 of the frame, width first, and centred.
    struct Case {
        const char* file;
        int width, height;      // the photo, upright
        int x, y, w, h;         // where it lands on the 1024 x 768 canvas
    };
    // The frame's 0.8 is 819.2 x 614.4. For the 3:4 photo that width would need a height of
    // 1092.3, too much, so the height decides: 614.4 * 120 / 160 = 460.8. The corners below fit
    // the rounded size centred with halves rounded up: (1024 - 461) / 2 = 281.5 gives 282, and
    // (1024 - 819) / 2 = 102.5 gives 103.
    const std::vector<Case> cases = {
        {"photo_4x3.jpg", 160, 120, 103, 77, 819, 614},    // 819.2 x 614.4 (turned upright by its EXIF tag)
        {"photo_square.png", 120, 120, 205, 77, 614, 614}, // 614.4 x 614.4
        {"photo_3x4.png", 120, 160, 282, 77, 461, 614},    // 460.8 x 614.4
        {"photo_4x1.png", 240, 60, 103, 282, 819, 205},    // 819.2 x 204.8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto e = open();
        settle();
        pickFromLibrary(e, c.file);
        settle();
        ASSERT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kTesting) << "the test play follows at once";
        EXPECT_FLOAT_EQ(e->getFilterRate(), PDEditorStepImageSelection::kPickedPhotoRate);

        auto photo = e->getOriginalLevelImage();
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->width(), c.width);
        EXPECT_EQ(photo->height(), c.height);
        auto upright = platform::PictureReader::read(kPhotos / c.file);
        ASSERT_TRUE(upright);
        EXPECT_EQ(differingPixels(*photo, upright.value()), 0u) << "the picked photo is the file, upright";

        const engine::Image fitted = PDImageFilters::scaleDownImage(*photo);
        auto alpha = [&](int x, int y) { return fitted.pixelAt(x, y).a; };
        // Two opposite corners must be opaque and the pixel just outside the middle of each side
        // clear. Together they pin the rectangle to the pixel, so a shift or a size off by one
        // fails.
        EXPECT_EQ(alpha(c.x, c.y), 255);
        EXPECT_EQ(alpha(c.x + c.w - 1, c.y + c.h - 1), 255);
        EXPECT_EQ(alpha(c.x - 1, c.y + c.h / 2), 0);
        EXPECT_EQ(alpha(c.x + c.w, c.y + c.h / 2), 0);
        EXPECT_EQ(alpha(c.x + c.w / 2, c.y - 1), 0);
        EXPECT_EQ(alpha(c.x + c.w / 2, c.y + c.h), 0);

        auto lines = e->getCurrentLevelImage();
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->width(), 1024);
        ASSERT_EQ(lines->height(), 768);
        // Both sides run the same filter, so this checks that the right photo, fit and rate reach
        // it, not how the lines look. The photo itself was compared with the file above.
        EXPECT_EQ(differingPixels(*lines, pipeline(*photo, 2.0f)), 0u);
        // Without a canvas picture an empty image stands in; its size differs, so the check fails
        // instead of dereferencing null.
        EXPECT_EQ(differingPixels(e->getCurrentLevelImageFromCanvas() ? *e->getCurrentLevelImageFromCanvas() : engine::Image(), *lines), 0u)
            << "the canvas shows the line art as it is";
        EXPECT_FALSE(e->getCanvas()->isVisible()) << "hidden until the test play shows it";
        e->waitForUndoImage();
    }
    EXPECT_TRUE(logged("Editor - Click button"));
}

TEST_F(EditingSteps, TheFilterSliderSetsTheRadiusAndRefiltersThePhoto)
{
    auto e = editorOnStep(M::kFilterAdjusting);
    auto filter = step<PDEditorStepFilterAdjusting>(e, M::kFilterAdjusting);
    auto slider = filter->getSlider();
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->sliderValue(), 0.5f) << "rate 2.0 shows as the middle";
    const float zone = slider->knob()->dragZone();
    struct Case {
        const char* name;
        float dropX;
        float rate;
    };
    // The rate is (2 * value - 1) * 1.8 + 2, so the ends give 0.2 and 3.8 and a quarter gives 1.1.
    // Drops 50 points past an end must stop at that end, and one 15 points off the middle must
    // snap to exactly 2.0.
    const std::vector<Case> cases = {
        {"far left", knobX(*slider, 0) - 50, 0.2f},
        {"far right", knobX(*slider, 1) + 50, 3.8f},
        {"a quarter", knobX(*slider, 0.25f), (2 * 0.25f - 1) * 1.8f + 2},
        {"within 20 points of the middle", knobX(*slider, 0.5f) + 15, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an event from an earlier drag can't pass for this one.
        analytics->events.clear();
        auto before = e->getCanvas();
        // The cases build on each other: each drag grabs the knob where the previous one left it,
        // and the new line art must still come from the original photo.
        dragKnob(*slider, slider->sliderValue(), c.dropX);
        // Checked before finishJobs, while the result can't have been delivered yet. The old
        // canvas has to stay until then, and the new one replaces it in one go.
        EXPECT_TRUE(filter->isFiltering());
        EXPECT_TRUE(e->getCanvas() == before) << "nothing changes before the result";
        finishJobs();
        EXPECT_FALSE(filter->isFiltering());
        EXPECT_NEAR(e->getFilterRate(), c.rate, 1e-5f);
        char value[16];
        // The event carries the rate as text with two decimals, so 1.1 is looked for as "1.10".
        std::snprintf(value, sizeof value, "%.2f", c.rate);
        bool reported = false;
        for (const auto& ev : analytics->events)
            if (ev.name == "Editor - Editing: Change filter rate" && ev.parameters)
                for (const auto& [key, text] : *ev.parameters) reported = reported || (key == "value" && text == value);
        EXPECT_TRUE(reported) << value;
        EXPECT_EQ(differingPixels(*e->getCurrentLevelImage(), pipeline(*e->getOriginalLevelImage(), c.rate)), 0u);
        EXPECT_NE(e->getCanvas(), before) << "a new canvas";
        EXPECT_TRUE(e->getCanvas()->isVisible());
        EXPECT_FALSE(e->levelIsSaved());
        settle();
        e->waitForUndoImage();
    }
    (void)zone;
    // The inverse of the formula above: (rate - 2) / 1.8 runs from -1 to 1 and is moved to 0 to 1.
    // The middle must come out exactly, while the ends may differ by float rounding.
    EXPECT_EQ(PDEditorStepFilterAdjusting::getControllerValueFromFilterValue(2.0f), 0.5f);
    EXPECT_NEAR(PDEditorStepFilterAdjusting::getControllerValueFromFilterValue(0.2f), 0.0f, 1e-6f);
    EXPECT_NEAR(PDEditorStepFilterAdjusting::getControllerValueFromFilterValue(3.8f), 1.0f, 1e-6f);
}

TEST_F(EditingSteps, TheEraserStampsWithItsBrushScaleAndTakesAwayAnEleventhOfTheAlpha)
{
    auto e = editorOnStep(M::kErasing);
    auto erasing = step<PDEditorStepErasing>(e, M::kErasing);
    EXPECT_FLOAT_EQ(erasing->brushScale(), 0.75f);
    // A white, opaque picture shows every stamp.
    engine::Image white(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) white.setPixelAt(x, y, {255, 255, 255, 255});
    // Replaces the line art. On white with full alpha, any pixel below 255 must come from the
    // eraser.
    e->image(nullptr, std::make_shared<const engine::Image>(white), true);
    e->waitForUndoImage();

    auto slider = erasing->getSlider();
    const float brush = engine::Sprite::create("eraser_brush-ipad.png")->getContentSize().width;
    struct Case {
        const char* name;
        float sliderDropX;  // where the knob is released; none keeps the start scale
        float scale;
    };
    // The ends must clamp to 0.1 and 1.0 although the knob is released 40 points beyond them. The
    // third case is let go 12 points short of the middle and must still give 0.55, halfway between
    // the two.
    const std::vector<Case> cases = {
        {"the start scale", -1, 0.75f},
        {"the slider's left end", knobX(*slider, 0) - 40, 0.1f},
        {"near the middle", knobX(*slider, 0.5f) - 12, 0.55f},
        {"the right end", knobX(*slider, 1) + 40, 1.0f},
    };
    // Each case stamps 130 points below the last, at 600, 470, 340 and 210. Stamps on the same
    // spot would add up and spoil both the alpha and the width.
    float y = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sliderDropX >= 0) dragKnob(*slider, slider->sliderValue(), c.sliderDropX);
        EXPECT_NEAR(erasing->brushScale(), c.scale, 1e-5f);
        // A move of 1.5 points stamps once, at the start.
        const engine::Vec2 at{300, y};
        stroke(at, 1.5f);
        auto canvas = e->getCurrentLevelImageFromCanvas();
        ASSERT_TRUE(canvas);
        const auto centre = canvasAt(*canvas, at);
        // 255 - 20 = 235, with 1 to spare for rounding. A second stamp on the same spot would take
        // the value well below that.
        EXPECT_NEAR(centre.a, 235, 1) << "stamp opacity 20 of 255 leaves 235";
        int touched = 0;
        // Counts the row's pixels that lost any alpha, which is the stamp's width at its centre.
        // The canvas covers the window, so points and pixels agree and the brush image's width
        // times the scale can be compared directly.
        for (int x = 0; x < 1024; ++x) touched += canvasAt(*canvas, {static_cast<float>(x), at.y}).a < 255;
        EXPECT_NEAR(touched, brush * c.scale, 3) << "the stamp's width follows the brush scale";
        y -= 130;
    }
    // A move of one point or less stamps nothing.
    const engine::Vec2 still{800, 400};
    stroke(still, 1.0f);
    EXPECT_EQ(canvasAt(*e->getCurrentLevelImageFromCanvas(), still).a, 255);
}

TEST_F(EditingSteps, UndoAfterSeveralStrokesGivesThePostFilterPixelsExactly)
{
    auto e = editorOnStep(M::kErasing);
    auto erasing = step<PDEditorStepErasing>(e, M::kErasing);
    auto undo = erasing->getUndoButton();
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->isVisible()) << "no undo before a stroke";
    // A copy of the pixels rather than the shared picture, so it stays as the filter left it
    // whatever the strokes do.
    const engine::Image filtered = *e->getCurrentLevelImage();

    // Strokes over the house and the sun, where the lines are.
    for (float y : {300.0f, 420.0f, 500.0f, 620.0f, 380.0f}) stroke({200, y}, 600);
    EXPECT_EQ(erasing->undoSteps(), 5u);
    // Guards the undo check further down: strokes over an empty area would leave the picture equal
    // to the filtered one, and undo would seem to work without doing anything.
    EXPECT_GT(differingPixels(*e->getCurrentLevelImageFromCanvas(), filtered), 1000u) << "the strokes erased lines";
    settle();
    EXPECT_TRUE(undo->isVisible());

    // One tap takes back all five strokes at once: the count falls from 5 to 0 and the button
    // hides again.
    tapNode(undo);
    settle();
    EXPECT_EQ(erasing->undoSteps(), 0u);
    EXPECT_FALSE(undo->isVisible());
    EXPECT_EQ(differingPixels(*e->getCurrentLevelImageFromCanvas(), filtered), 0u);

    // A tap that erases nothing still counts and brings the button back.
    stroke({200, 300}, 0);
    EXPECT_EQ(erasing->undoSteps(), 1u);
    settle();
    EXPECT_TRUE(undo->isVisible());
}

TEST_F(EditingSteps, ACancelledTouchEndsTheStrokeLikeALiftedFinger)
{
    auto e = editorOnStep(M::kErasing);
    auto erasing = step<PDEditorStepErasing>(e, M::kErasing);
    analytics->events.clear();
    // Everything checked below is what a lifted finger also brings: the undo step, the end of the
    // active touch, the hidden marker and the event.
    stroke({200, 400}, 300, true);
    EXPECT_EQ(erasing->undoSteps(), 1u) << "an undo step, as for a lifted finger";
    EXPECT_FALSE(erasing->touchHandler().isTouchActive());
    EXPECT_FALSE(e->brushTrace()->isVisible()) << "the brush marker goes";
    EXPECT_TRUE(logged("Editor - Editing: Use eraser"));
    settle();
    EXPECT_TRUE(erasing->getUndoButton()->isVisible());
}

TEST_F(EditingSteps, ASecondFingerStopsTheStrokeAndTouchesOnlyCountWhileTheStepShows)
{
    auto e = editorOnStep(M::kErasing);
    auto erasing = step<PDEditorStepErasing>(e, M::kErasing);
    const engine::Image before = *e->getCurrentLevelImageFromCanvas();
    touch(engine::TouchPhase::Began, {200, 400}, 0);
    // The second finger lands before the first has moved, so the 300-point move that follows must
    // erase nothing.
    touch(engine::TouchPhase::Began, {600, 400}, 1);
    touch(engine::TouchPhase::Moved, {500, 400}, 0);
    touch(engine::TouchPhase::Ended, {600, 400}, 1);
    EXPECT_EQ(differingPixels(*e->getCurrentLevelImageFromCanvas(), before), 0u) << "no segment with two fingers";
    EXPECT_EQ(erasing->undoSteps(), 1u) << "lifting either finger ends the stroke";
    // Lifts the first finger too, so no touch is left down when the next stroke begins.
    touch(engine::TouchPhase::Ended, {500, 400}, 0);

    e->getStepsManager()->showStepWithTag(M::kTesting);
    settle();
    // Read after the change of step, so the comparison holds whatever the change itself does to
    // the count.
    const unsigned steps = erasing->undoSteps();
    stroke({200, 400}, 300);
    EXPECT_EQ(erasing->undoSteps(), steps) << "a hidden eraser takes no touches";
}

namespace {

// Adds shortcuts to the selection step and its menu buttons, for the tests of where a picture can
// come from.
class ImageSources : public EditingSteps {
protected:
    std::shared_ptr<PDEditorStepImageSelection> selection(const PDEditorRef& e)
    {
        return step<PDEditorStepImageSelection>(e, M::kImageSelection);
    }
    engine::NodeRef button(const PDEditorRef& e, int tag)
    {
        // The step and its menu must exist, while the button itself may be null. That is how the
        // tests see that a source is not offered.
        return selection(e)->getChildByTag(PDEditorStepImageSelection::kMenuTag)->getChildByTag(tag);
    }
};

} // namespace

TEST_F(ImageSources, TheCameraIsOfferedOnlyWithAShotAndTheButtonsSitSideBySide)
{
    auto e = open();
    settle();
    EXPECT_FALSE(button(e, PDEditorStepImageSelection::kCameraTag));
    ASSERT_TRUE(button(e, PDEditorStepImageSelection::kLibraryTag));
    EXPECT_FALSE(button(e, PDEditorStepImageSelection::kPlayLevelsTag)) << "no saved levels yet";
    EXPECT_FLOAT_EQ(button(e, PDEditorStepImageSelection::kLibraryTag)->getPosition().x, win().width / 2);

    // Set before the second open(), so the new editor builds its menu with a camera shot at hand.
    m_env.set("PLANDREL_PICKER_CAMERA_IMAGE", (kPhotos / "photo_square.png").string());
    e = open();
    settle();
    auto camera = button(e, PDEditorStepImageSelection::kCameraTag);
    auto library = button(e, PDEditorStepImageSelection::kLibraryTag);
    ASSERT_TRUE(camera && library);
    const float w = camera->getContentSize().width;
    // The centres lie half a button width to either side of the window's middle, so the two
    // buttons meet there without a gap.
    EXPECT_FLOAT_EQ(camera->getPosition().x, win().width / 2 - w / 2);
    EXPECT_FLOAT_EQ(library->getPosition().x, win().width / 2 + w / 2);
    EXPECT_FLOAT_EQ(camera->getPosition().y, win().height / 2);
}

TEST_F(ImageSources, CancelATouchOutsideOrSomethingElseThanAPictureLeaveTheStepAsItWas)
{
    auto e = open();
    settle();
    auto library = button(e, PDEditorStepImageSelection::kLibraryTag);
    // A touch outside the library's panel dismisses it.
    tapNode(library);
    ASSERT_TRUE(browser());
    // A point in the window's bottom-left corner, outside the panel.
    tap({4, 4});
    EXPECT_FALSE(browser());
    // The cancel button.
    tapNode(library);
    nlohmann::json state;
    browser()->dumpState(state);
    // The first two numbers of the dumped cancel entry are its corner; 10 points are added to each
    // so that the tap lands inside the button.
    tap({state["cancel"][0].get<float>() + 10, state["cancel"][1].get<float>() + 10});
    EXPECT_FALSE(browser());
    // A text file.
    pickFromLibrary(e, "notes.txt");
    // pickFromLibrary has already finished the jobs, so the file was read and refused by now, and
    // the checks below see the final state.
    EXPECT_FALSE(browser());
    settle();
    EXPECT_FALSE(selection(e)->isFiltering());
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kImageSelection);
    EXPECT_FALSE(e->getCurrentLevelImage());
    EXPECT_TRUE(library->isVisible());
    EXPECT_TRUE(logged("Editor - Click button"));
}

TEST_F(ImageSources, ACameraShotGoesToTheAlbumAndALibraryPhotoDoesNot)
{
    const auto album = root / "album";
    m_env.set("PLANDREL_ALBUM_FOLDER", album.string());
    m_env.set("PLANDREL_PICKER_CAMERA_IMAGE", (kPhotos / "photo_3x4.png").string());
    // The writer is set on the shared filters, which outlive this test, so it is taken out again
    // at the end.
    PDImageFilters::sharedImageFilters().setPhotoAlbumWriter([](const engine::Image& photo) { platform::PhotoAlbum::save(photo); });

    auto e = open();
    settle();
    pickFromLibrary(e, "photo_square.png");
    settle();
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kTesting);
    // The library photo goes first, while the folder does not exist yet, so even one wrongly saved
    // file would show.
    EXPECT_FALSE(std::filesystem::exists(album)) << "a library photo is never copied";

    e = open();
    settle();
    tapNode(button(e, PDEditorStepImageSelection::kCameraTag));
    auto* b = browser();
    ASSERT_TRUE(b);
    // The camera opens in the same browser class as the library, and its tile 0 is the shutter.
    auto r = b->tileRect(0);
    tap({r.midX(), r.midY()});  // the shutter
    finishJobs();
    settle();
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kTesting);
    EXPECT_FLOAT_EQ(e->getFilterRate(), 2.0f);
    const auto saved = platform::Files::listDirectory(album);
    ASSERT_EQ(saved.size(), 1u);
    auto copy = engine::Image::load((album / saved[0]).string());
    ASSERT_TRUE(copy);
    // 120 x 160 is the size of the shot; a saved canvas would be 1024 x 768.
    EXPECT_EQ(copy->width(), 120) << "the photo, not the canvas";
    EXPECT_EQ(copy->height(), 160);
    PDImageFilters::sharedImageFilters().setPhotoAlbumWriter(nullptr);
}

TEST_F(ImageSources, APictureDroppedOnTheWindowIsTakenWhileTheStepShows)
{
    auto e = open();
    settle();
    auto& picker = platform::ImagePicker::shared();
    ASSERT_TRUE(picker.acceptsDrops());
    picker.fileDropped(kPhotos / "photo_4x1.png");
    finishJobs();
    settle();
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kTesting);
    ASSERT_TRUE(e->getOriginalLevelImage());
    // Only the 4:1 photo is 240 wide, so the width shows which file was taken.
    EXPECT_EQ(e->getOriginalLevelImage()->width(), 240);
    auto first = e->getCurrentLevelImage();

    // On another step a drop changes nothing.
    EXPECT_FALSE(picker.acceptsDrops());
    picker.fileDropped(kPhotos / "photo_square.png");
    finishJobs();
    // Compares the shared pointers, so even a new picture with equal pixels would fail.
    EXPECT_EQ(e->getCurrentLevelImage(), first);
}

namespace {

// Adds help for the theme menu: finding a theme's card, waiting for a theme to finish loading, and
// choosing a pack by its line style.
class Themes : public EditingSteps {
protected:
    // Taps the card of a theme in the open theme menu, turning to its page.
    void chooseTheme(const PDEditorStepThemeSelection& step, int themeID)
    {
        auto menu = step.getSelectionScreen();
        ASSERT_TRUE(menu);
        for (int page = 0; page < menu->totalPages(); ++page) {
            menu->navigateToPage(page, true);
            frames(2);
            for (const auto& card : menu->getLevelpackThumbnails()) {
                if (static_cast<int>(card->levelpackID()) != themeID) continue;
                const engine::Vec2 c = centreOf(*card);
                // The list can hold cards of pages that are out of view. One whose centre is off
                // the window can't be tapped, so the search goes on until its page is turned to.
                if (c.x < 0 || c.x > win().width) continue;
                tap(c);
                return;
            }
        }
        FAIL() << "no card for theme " << themeID;
    }
    // The background loads in wall time, the line art on the filter's worker.
    void finishTheme(const PDEditorStepThemeSelection& step)
    {
        // Each round waits for the texture loader and the filter worker, then runs a frame to hand
        // their results over. The limit of 2000 rounds makes a theme that never finishes fail the
        // caller's check instead of hanging the test.
        for (int i = 0; i < 2000 && step.isProcessing(); ++i) {
            engine::TextureCache::shared().waitForLoader();
            PDImageFilters::sharedImageFilters().waitIdle();
            frames(1);
        }
        settle();
    }
    // A theme other than the current one (its card takes no taps).
    static int packWithNegativeLines(bool negative, int current)
    {
        // Starts at index 1, so the first pack is never chosen, and passes over custom packs.
        // Returns -1 when no pack fits, which the caller asserts against.
        const auto& packs = progress::GameData::getLevelPacks();
        for (std::size_t i = 1; i < packs.size(); ++i)
            if (packs[i]->useNegativeLines() == negative && !packs[i]->isCustom() && static_cast<int>(i) != current)
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace

TEST_F(Themes, AThemeBringsItsBackgroundAndLineColourAndNegatesWhenItAsks)
{
    auto e = editorOnStep(M::kThemeSelection);
    auto theme = step<PDEditorStepThemeSelection>(e, M::kThemeSelection);
    ASSERT_TRUE(theme);
    ASSERT_TRUE(theme->getSelectionScreen()->isVisible()) << "the theme menu opens with the step";
    const auto photo = e->getOriginalLevelImage();
    const auto& packs = progress::GameData::getLevelPacks();

    for (bool negative : {true, false}) {
        SCOPED_TRACE(negative ? "negative lines" : "plain lines");
        // The current theme is left out, so the second round always moves away from the pack
        // chosen in the first.
        const int id = packWithNegativeLines(negative, e->getThemeID());
        ASSERT_GE(id, 0);
        if (theme->getSetThemeButton()->isVisible()) {
            tapNode(theme->getSetThemeButton());  // the menu again, after the first choice
            settle();
        }
        analytics->events.clear();
        chooseTheme(*theme, id);
        EXPECT_TRUE(theme->isProcessing());
        EXPECT_EQ(e->getThemeID(), id) << "the 0-based index";
        finishTheme(*theme);
        ASSERT_FALSE(theme->isProcessing());
        EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kThemeSelection) << "the author stays to look";

        const auto& pack = packs[static_cast<std::size_t>(id)];
        ASSERT_TRUE(e->getBackground());
        EXPECT_EQ(e->getBackground()->backgroundImageFilename(), pack->background());
        EXPECT_FALSE(e->getOldBackground());
        EXPECT_EQ(e->getUseInvertedLinesColor(), negative);
        EXPECT_EQ(e->getLevelColor(), pack->plandrelColor());
        EXPECT_EQ(e->getCanvas()->getSprite()->getColor(), pack->plandrelColor()) << "the canvas takes the line colour";
        // The expected picture is made afresh from the photo at the editor's rate. In the second
        // round this proves that the plain lines are not derived from the negated ones of the
        // first.
        engine::Image fitted = PDImageFilters::scaleDownImage(*photo);
        LineArtFilter::Canvas pixels{fitted.data(), 1024, 768, "RGBA"};
        auto expected = LineArtFilter::apply(pixels, e->getFilterRate(), negative);
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(differingPixels(*e->getCurrentLevelImage(), engine::Image(1024, 768, expected.rgba, true)), 0u);
        EXPECT_EQ(e->getOriginalLevelImage(), photo) << "the photo is kept";

        bool reported = false;
        for (const auto& ev : analytics->events)
            if (ev.name == "Editor - Editing: Change theme" && ev.parameters)
                for (const auto& [key, text] : *ev.parameters) reported = reported || (key == "id" && text == std::to_string(id + 1));
        // The editor counts themes from 0 and the event from 1, so theme 3 is reported as "4".
        EXPECT_TRUE(reported) << "the event carries the 1-based number";
        e->waitForUndoImage();
    }
    tapNode(theme->getNextButton());
    settle();
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kErasing);
}

TEST_F(Themes, CancellingTheMenuGoesStraightOnToErasingWithNothingChanged)
{
    auto e = editorOnStep(M::kThemeSelection);
    auto theme = step<PDEditorStepThemeSelection>(e, M::kThemeSelection);
    const auto lines = e->getCurrentLevelImage();
    const auto canvas = e->getCanvas();
    tapNode(theme->getSelectionScreen()->getCancelButton());
    settle();
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kErasing);
    EXPECT_EQ(e->getThemeID(), PDEditor::kDefaultThemeID);
    // This and the next check compare the objects themselves, so a refiltered picture or a rebuilt
    // canvas would fail even if it looked the same.
    EXPECT_EQ(e->getCurrentLevelImage(), lines);
    EXPECT_EQ(e->getCanvas(), canvas);
    EXPECT_TRUE(logged("Editor - Click button"));
}
