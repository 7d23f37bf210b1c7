// The editor's line-art jobs: how a photo is fitted into the canvas, what a
// job hands back and to whom, the slider's radius rule, and the pictures that
// are refused before the library sees them.
#include "editor/lineart/LineArtFilter.h"
#include "editor/lineart/PDImageFilters.h"
#include "platform/host/MainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Checks PDImageFilters from its arithmetic up to its queued jobs. The static helpers for fitting,
// scaling and slider conversion are called directly, and plandrelImage runs a whole job on the
// calling thread, so its pixels can be compared with LineArtFilter's. The last three tests go
// through applyFilterPlandrelToImage, where the answer takes two steps: waitIdle lets the jobs
// finish, then draining the MainQueue hands each answer to a Recorder. Draining first could find
// the queue still empty. The photos are synthetic and shared by pointer, so a test can tell the
// same picture from an equal copy.
EditorImageRef photo(int w, int h)
{
    engine::Image image(w, h);
    // A bright square on a dark ground, so there are edges to find.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division and strict comparisons leave the border values outside: at 640 x
            // 480 the square covers x 161 to 479 and y 121 to 359.
            bool inside = x > w / 4 && x < 3 * w / 4 && y > h / 4 && y < 3 * h / 4;
            uint8_t v = inside ? 230 : 20;
            image.setPixelAt(x, y, {v, v, v, 255});
        }
    return std::make_shared<const engine::Image>(std::move(image));
}

// Keeps copies of the answers in arrival order. The vectors have no lock, so they rely on answers
// being delivered by drain on the test's own thread.
class Recorder final : public PDImageFiltersTarget {
public:
    void imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& r) override { results.push_back(r); }
    void imageFilteringFailed(const PDImageFilterResult& r) override { failures.push_back(r); }
    std::vector<PDImageFilterResult> results, failures;
};

// Runs the queue until the job's answer has arrived (or a generous limit).
void drainUntil(platform::MainQueue& queue, PDImageFilters& filters)
{
    filters.waitIdle();
    queue.drain();
}

} // namespace

TEST(ImageFilters, PhotosAreFittedIntoTheCanvasWidthFirst)
{
    struct Case {
        int w, h;
        float fitW, fitH;
        int x, y;
    };
    // 0.8 of 1024 x 768, centred, the corner cut toward zero.
    for (const Case& c : {Case{400, 300, 819.2f, 614.4f, 103, 77}, Case{300, 300, 614.4f, 614.4f, 205, 77},
                          Case{300, 400, 460.8f, 614.4f, 282, 77}, Case{800, 200, 819.2f, 204.8f, 103, 282}}) {
        // The exact centred corner for 400 x 300 would be (1024 - 819.2) / 2 = 102.4, yet 103 is
        // expected: half the width, 409.6, is cut to 409 and taken from 512. Likewise 384 - 307
        // gives y = 77. The 300 x 300 photo would be 819.2 high at full width, so there the height
        // of 614.4 decides.
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto fit = PDImageFilters::fitFor(PDImageFilters::kScaleDownFactor, c.w, c.h);
        EXPECT_NEAR(fit.width, c.fitW, 1e-3);
        EXPECT_NEAR(fit.height, c.fitH, 1e-3);
        EXPECT_EQ(fit.x, c.x);
        EXPECT_EQ(fit.y, c.y);
        engine::Image canvas = PDImageFilters::scaleDownImage(*photo(c.w, c.h));
        ASSERT_EQ(canvas.width(), 1024);
        ASSERT_EQ(canvas.height(), 768);
        // Transparent outside the fitted picture, opaque inside it.
        EXPECT_EQ(canvas.pixelAt(c.x - 1, c.y + 5).a, 0);
        EXPECT_EQ(canvas.pixelAt(c.x + 1, c.y - 1).a, 0);
        EXPECT_EQ(canvas.pixelAt(c.x + 1, c.y + 1).a, 255);
        // The probes keep a pixel or two away from the fractional right and bottom edges, where
        // blending could give a partial alpha. For 400 x 300 the opaque probe is at x = 920 and
        // the transparent one at x = 923.
        EXPECT_EQ(canvas.pixelAt(c.x + static_cast<int>(c.fitW) - 2, c.y + static_cast<int>(c.fitH) - 2).a, 255);
        EXPECT_EQ(canvas.pixelAt(c.x + static_cast<int>(c.fitW) + 1, c.y + 5).a, 0);
    }
}

TEST(ImageFilters, WithoutTheCanvasOnlyTheFittedPictureComesBack)
{
    auto big = photo(2000, 1500);
    engine::Image whole = PDImageFilters::scale(1.0f, *big, false);
    EXPECT_EQ(whole.width(), 1024);
    EXPECT_EQ(whole.height(), 768);
    engine::Image tenth = PDImageFilters::scale(0.1f, *big, false);
    // A tenth of the canvas is 102.4 x 76.8, so the limits allow for rounding up but not for a
    // picture padded to canvas size.
    EXPECT_LE(tenth.width(), 103);
    EXPECT_LE(tenth.height(), 77);
    // A grey photo stays the same grey: the shrink averages, it does not darken.
    engine::Image grey(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) grey.setPixelAt(x, y, {120, 120, 120, 255});
    // The factor 0.01 fits the photo into 10.24 x 7.68, more than six source pixels to one on each
    // side. The corner is read because transparent surroundings mixed into the average would
    // darken it first.
    EXPECT_EQ(PDImageFilters::scale(0.01f, grey, false).pixelAt(0, 0).r, 120);
}

TEST(ImageFilters, TheSliderCoversRadiiFromPointTwoToThreePointEight)
{
    struct Case {
        float slider, radius;
    };
    // The three points lie on radius = 0.2 + 3.6 * slider, so 0.5 gives 2.0. Both directions are
    // checked, since each must undo the other.
    for (const Case& c : {Case{0, 0.2f}, Case{0.5f, 2.0f}, Case{1, 3.8f}}) {
        EXPECT_NEAR(PDImageFilters::getFilterValueFromControllerValue(c.slider), c.radius, 1e-5);
        EXPECT_NEAR(PDImageFilters::getControllerValueFromFilterValue(c.radius), c.slider, 1e-5);
    }
}

TEST(ImageFilters, AJobGivesTheCanvasLineArtAndTheVeryPhoto)
{
    auto source = photo(640, 480);
    PDImageFilterResult r = PDImageFilters::plandrelImage(source, 2.0f, false);
    ASSERT_TRUE(r.ok()) << r.error;
    // Compares pointers, so a copy with identical pixels would fail.
    EXPECT_EQ(r.originalImage, source);
    ASSERT_EQ(r.resultImage->width(), 1024);
    ASSERT_EQ(r.resultImage->height(), 768);
    // The top row and the left column are the border: fully transparent.
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(r.resultImage->pixelAt(x, 0).a, 0) << x;
    for (int y = 0; y < 768; ++y) ASSERT_EQ(r.resultImage->pixelAt(0, y).a, 0) << y;
    // The same as the pipeline on the fitted canvas, pixel for pixel; white at the edge's strength.
    engine::Image canvas = PDImageFilters::scaleDownImage(*source);
    auto direct = LineArtFilter::apply({canvas.data(), 1024, 768, "RGBA"}, 2.0, false);
    ASSERT_TRUE(direct.ok());
    // std::equal below takes its length from direct.rgba alone, so the sizes must match before it
    // reads the job's pixels.
    ASSERT_EQ(direct.rgba.size(), r.resultImage->byteSize());
    EXPECT_TRUE(std::equal(direct.rgba.begin(), direct.rgba.end(), r.resultImage->data()));
    int edges = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            auto p = r.resultImage->pixelAt(x, y);
            // Colour equal to alpha is white in premultiplied form; straight alpha would keep 255
            // in the colour channels of a faint edge.
            ASSERT_TRUE(p.r == p.a && p.g == p.a && p.b == p.a);
            edges += p.a > 128;
        }
    // Keeps a blank result from passing, since two empty pictures would also match. The square's
    // outline is roughly 1430 pixels long on the canvas, far above this floor.
    EXPECT_GT(edges, 500);
}

TEST(ImageFilters, EmptyOrMalformedPhotosAreRefusedBeforeTheLibrary)
{
    struct Case {
        const char* what;
        EditorImageRef image;
        float rate;
    };
    // The last case has a valid photo, so only its zero radius can cause the refusal.
    for (const Case& c : {Case{"none", nullptr, 2}, Case{"zero width", std::make_shared<const engine::Image>(0, 10), 2},
                          Case{"zero height", std::make_shared<const engine::Image>(10, 0), 2},
                          Case{"no radius", photo(8, 8), 0}}) {
        SCOPED_TRACE(c.what);
        PDImageFilterResult r = PDImageFilters::plandrelImage(c.image, c.rate, false);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
        // The original comes back on failure too, including the null one, so the requester can
        // tell which photo was refused.
        EXPECT_EQ(r.originalImage, c.image);
    }
}

TEST(ImageFilters, OnlyPackedThirtyTwoBitCanvasesReachTheLibrary)
{
    // The buffer holds four bytes for each of 64 x 48 pixels. The five-letter map would need more
    // than that, so it must be refused before any pixel is read.
    std::vector<std::uint8_t> pixels(64 * 48 * 4, 200);
    for (const char* map : {"RGB", "BGR", "RGBAP", "I", ""}) {
        SCOPED_TRACE(map);
        EXPECT_FALSE(LineArtFilter::apply({pixels.data(), 64, 48, map}, 2.0, false).ok());
    }
    for (const char* map : {"RGBA", "BGRA", "ARGB", "PRGB"}) {
        SCOPED_TRACE(map);
        EXPECT_TRUE(LineArtFilter::apply({pixels.data(), 64, 48, map}, 2.0, false).ok());
    }
}

TEST(ImageFilters, ResultsAndFailuresArriveOnTheMainQueue)
{
    // Declared before the filters that are built on it, so it is destroyed after them.
    platform::MainQueue queue;
    PDImageFilters filters(queue);
    auto target = std::make_shared<Recorder>();
    auto source = photo(320, 240);
    filters.applyFilterPlandrelToImage(source, 2.0f, false, target, false);
    filters.applyFilterPlandrelToImage(std::make_shared<const engine::Image>(0, 0), 2.0f, false, target, false);
    // Both jobs are finished once this returns, so the empty lists below show answers held back by
    // the queue, not jobs still running.
    filters.waitIdle();
    // Nothing reaches the requester before the main thread drains its queue.
    EXPECT_TRUE(target->results.empty());
    EXPECT_TRUE(target->failures.empty());
    queue.drain();
    ASSERT_EQ(target->results.size(), 1u);
    EXPECT_EQ(target->results[0].originalImage, source);
    // A failed job still answers, so the processing popup can close.
    ASSERT_EQ(target->failures.size(), 1u);
}

TEST(ImageFilters, AResultForARequesterThatHasGoneIsDropped)
{
    platform::MainQueue queue;
    PDImageFilters filters(queue);
    auto target = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> watch = target;
    filters.applyFilterPlandrelToImage(photo(320, 240), 2.0f, false, target, false);
    // Drops the test's only owning reference while the answer may still be on its way. The weak
    // pointer then shows that neither the filters nor the queue kept the requester alive.
    target.reset();
    drainUntil(queue, filters);
    EXPECT_TRUE(watch.expired());
    // The dropped answer must still be taken off the queue, not left waiting.
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(ImageFilters, JobsRunOneAtATimeAndOnlyCameraShotsGoToTheAlbum)
{
    platform::MainQueue queue;
    PDImageFilters filters(queue);
    // The writer captures these locals by reference, and they are destroyed before filters, so the
    // jobs must be idle before the test returns. The counters are atomic so that overlapping
    // writers could be counted; albumWidths is a plain vector and depends on the writers taking
    // turns.
    std::atomic<int> albumWrites{0}, running{0}, overlap{0};
    std::vector<int> albumWidths;
    filters.setPhotoAlbumWriter([&](const engine::Image& shot) {
        if (++running > 1) ++overlap;
        // Holds the writer open long enough for a second one to enter and see running at 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        albumWidths.push_back(shot.width());
        ++albumWrites;
        --running;
    });
    auto target = std::make_shared<Recorder>();
    filters.applyFilterPlandrelToImage(photo(300, 200), 2.0f, false, target, true);
    filters.applyFilterPlandrelToImage(photo(200, 100), 2.0f, false, target, false);
    filters.applyFilterPlandrelToImage(photo(160, 120), 2.0f, true, target, true);
    drainUntil(queue, filters);
    // Two of the three jobs pass true as the last argument, which is what sends a photo to the
    // album.
    EXPECT_EQ(albumWrites, 2);
    EXPECT_EQ(overlap, 0);
    // The photo as picked, not the canvas.
    EXPECT_EQ(albumWidths, (std::vector<int>{300, 160}));
    ASSERT_EQ(target->results.size(), 3u);
    // In the order asked.
    EXPECT_EQ(target->results[1].originalImage->width(), 200);
}
