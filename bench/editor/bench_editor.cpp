// The editor's line-art job and the frame loop around it:
// - one job on a 4000 x 3000 photo (fitting and the pipeline, in memory),
//   against ImageMagick's `convert` doing the same from raw pixels
//   ("ratio_to_convert": the goal is at most 1.0);
// - frames of the editor with its processing popup turning while a job runs
//   on the worker, drawn offscreen ("max_frame_ms" must stay under 16.7).
#include "editor/lineart/PDImageFilters.h"
#include "editor/scene/PDEditor.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/HeadlessView.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/data/Files.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/MainQueue.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"
#include "progress/state/GameStateFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The command in convertMilliseconds() spells out 4000x3000 itself, so a new size must be entered
// there too, or raw pixels would be read with the wrong row length.
constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;
constexpr float kRadius = 2.0f;
// About 16.67 ms, one frame at 60 frames a second.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A photo-like picture: soft gradients with a few hard shapes.
EditorImageRef bigPhoto()
{
    // Built once and then shared as a pointer to a constant image. At four bytes a pixel it takes
    // 48,000,000 bytes, so making it anew for each caller would be costly.
    static EditorImageRef photo = [] {
        engine::Image image(kPhotoWidth, kPhotoHeight);
        uint8_t* p = image.data();
        for (int y = 0; y < kPhotoHeight; ++y)
            for (int x = 0; x < kPhotoWidth; ++x, p += 4) {
                // A circle of radius 900 about the centre. The largest sum, 2000 * 2000 + 1500 *
                // 1500 = 6,250,000, fits an int with ease.
                bool disc = (x - 2000) * (x - 2000) + (y - 1500) * (y - 1500) < 900 * 900;
                // Every third 250-pixel column below row 2200 is a bar: x from 0 to 249, then 750
                // to 999, and so on.
                bool bar = (x / 250) % 3 == 0 && y > 2200;
                p[0] = static_cast<uint8_t>(disc ? 230 : (x * 255) / kPhotoWidth);
                p[1] = static_cast<uint8_t>(bar ? 30 : (y * 255) / kPhotoHeight);
                // The diagonal ramp falls from 255 back to 0 every 256 pixels, which adds regular
                // hard edges for the filter to find.
                p[2] = static_cast<uint8_t>((x + y) % 256);
                p[3] = 255;
            }
        return std::make_shared<const engine::Image>(std::move(image));
    }();
    return photo;
}

std::filesystem::path scratch()
{
    auto dir = std::filesystem::temp_directory_path() / "plandrel-bench-editor";
    std::filesystem::create_directories(dir);
    return dir;
}

// `convert` on the same pixels: fit into 819.2 x 614.4 on a transparent
// 1024 x 768 canvas, grey, edges, the border and the top-left crop.
double convertMilliseconds()
{
    // The static keeps the first answer for the whole process, including the 0.0 of a failed
    // command, so a missing tool is tried only once.
    static double measured = [] {
        auto dir = scratch();
        auto in = dir / "photo.raw";
        {
            std::ofstream out(in, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bigPhoto()->data()), static_cast<std::streamsize>(bigPhoto()->byteSize()));
        }
        // Raw pixels carry no header, hence the explicit size and depth. The border makes the
        // canvas 1026 x 770, and the crop from the top left brings it back to 1024 x 768, shifting
        // the picture by one pixel each way.
        std::string command = "convert -size 4000x3000 -depth 8 rgba:" + in.string() +
                              " -resize 819x614 -background none -gravity center -extent 1024x768 -colorspace Gray"
                              " -edge 2 -bordercolor '#000000' -border 1x1 -gravity northwest -crop 1024x768+0+0 +repage"
                              " -depth 8 rgba:" + (dir / "lines.raw").string();
        // The best of three runs counts, so a cold file cache or a passing load weighs less. The
        // start value is larger than any real time.
        double best = 1e12;
        for (int i = 0; i < 3; ++i) {
            auto start = Clock::now();
            // The time includes starting the shell and the tool and both file transfers, while the
            // job it is compared with works in memory.
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "convert failed: %s\n", command.c_str());
                return 0.0;
            }
            best = std::min(best, msSince(start));
        }
        return best;
    }();
    return measured;
}

// The job as the editor runs it: on the service's worker, the answer taken
// from the main queue.
class Receiver final : public PDImageFiltersTarget {
public:
    // Both outcomes set done, so a waiting loop ends on failure too; ok tells the two apart.
    void imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult&) override { done = ok = true; }
    void imageFilteringFailed(const PDImageFilterResult&) override { done = true; }
    bool done = false, ok = false;
};
bool receiverDone(const Receiver& r) { return r.ok; }

void BM_FilterJob4000x3000(benchmark::State& state)
{
    EditorImageRef photo = bigPhoto();
    // Declared before filters, so it is destroyed after the object that was given it.
    platform::MainQueue queue;
    PDImageFilters filters(queue);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto receiver = std::make_shared<Receiver>();
        filters.applyFilterPlandrelToImage(photo, kRadius, false, receiver, false);
        // waitIdle() lets the worker finish, then drain() delivers the answer on this thread. In
        // the other order the answer might not be queued yet and the receiver would look
        // unsuccessful.
        filters.waitIdle();
        queue.drain();
        total += msSince(start);
        ++runs;
        if (!receiverDone(*receiver)) state.SkipWithError("the job gave no line art");
    }
    double convert = convertMilliseconds();
    state.counters["job_ms"] = total / runs;
    state.counters["convert_ms"] = convert;
    // A ratio is given only when convert ran. For example, a job of 150 ms against 200 ms gives
    // 0.75.
    if (convert > 0) state.counters["ratio_to_convert"] = (total / runs) / convert;
}
BENCHMARK(BM_FilterJob4000x3000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FitOnly4000x3000(benchmark::State& state)
{
    EditorImageRef photo = bigPhoto();
    // This is the first part of the full job, so the rest of BM_FilterJob4000x3000 is roughly the
    // pipeline and the handover.
    for (auto _ : state) benchmark::DoNotOptimize(PDImageFilters::scaleDownImage(*photo));
}
BENCHMARK(BM_FitOnly4000x3000)->Unit(benchmark::kMillisecond);


// The editor as the game shows it, its processing popup turning.
struct EditorStage {
    // As the first member it is destroyed last, after the editor and popup references.
    std::unique_ptr<engine::HeadlessView> view;
    PDEditorRef editor;
    PDEditorProcessingPopupRef popup;

    EditorStage()
    {
        auto profile = platform::DeviceProfile::named("tablet");
        platform::DeviceProfile::setCurrent(*profile);
        auto made = engine::HeadlessView::create(profile->screenSize());
        if (!made) {
            std::fprintf(stderr, "no offscreen GL: %s\n", made.error().c_str());
            std::exit(1);
        }
        view = std::move(*made);
        // The Director is replaced first, since a size or view height set earlier would belong to
        // the old one.
        engine::Director::resetShared();
        engine::Director::shared().setWinSize(profile->screenSize());
        engine::Director::shared().getTouchDispatcher().setViewHeight(profile->screenSize().height);
        const std::filesystem::path bundle = PLANDREL_BUNDLE_DIR;
        platform::Files::setBundleFolder(bundle);
        platform::Files::setDocumentsFolder(scratch() / "documents");
        std::filesystem::create_directories(scratch() / "documents");
        engine::FileUtils::shared().setBundleRoot(bundle.string());
        LocalizationHelper::setBundlePath(bundle.string());
        LocalizationHelper::changeLanguageTo("en", false);
        progress::GameStateFile::registerArchiveClasses();
        progress::GameData::initLevelPacks();
        // The default state is built from the level packs, so initLevelPacks() must have run
        // before.
        progress::GameData::setGameState(progress::GameState::defaultGameState(progress::GameData::getLevelPacks()));
        auto scene = PDEditor::scene();
        // Relies on the editor being the scene's first child; with another node in front the cast
        // would give null.
        editor = std::dynamic_pointer_cast<PDEditor>(scene->getChildren().front());
        popup = PDEditorProcessingPopup::processingPopup();
        popup->placeInWindowCentre();
        scene->addChild(popup, 50);
        engine::Director::shared().runWithScene(scene);
        // Sixty frames let the editor start up before the popup opens, so that work isn't counted
        // in the measured frames.
        for (int i = 0; i < 60; ++i) frame();
        popup->show();
    }
    void frame()
    {
        // Answers posted by the worker are delivered here, which is how a Receiver learns that its
        // job is done.
        platform::MainQueue::shared().drain();
        // The step is fixed whatever the frame really took, so animation advances with the number
        // of frames, not with measured time.
        engine::Director::shared().step(engine::kFrameStep);
        engine::Director::shared().drawScene(view->renderer());
        // Wait for the GPU so the time is the frame's, not just its queueing.
        view->renderer().readPixels();
    }
};

EditorStage& stage()
{
    // Both frame benchmarks share one stage, so its popup keeps its state from one to the next.
    static EditorStage s;
    return s;
}

// The same frames with no job running, for comparison.
void BM_FramesIdle(benchmark::State& state)
{
    // Builds the stage before the loop, or the first frame would be charged for it.
    stage();
    double worst = 0, sum = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        stage().frame();
        double ms = msSince(start);
        worst = std::max(worst, ms);
        sum += ms;
    }
    state.counters["mean_frame_ms"] = sum / static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = worst;
}
BENCHMARK(BM_FramesIdle)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_FramesDuringAFilterJob(benchmark::State& state)
{
    // The leading :: is needed because the local name already hides the function within its own
    // initializer.
    EditorStage& stage = ::stage();
    double worst = 0, sum = 0;
    long frames = 0;
    double spinnerTurn = 0;
    for (auto _ : state) {
        auto receiver = std::make_shared<Receiver>();
        auto spinner = stage.popup->getChildByTag(PDEditorProcessingPopup::kSpinnerTag);
        float before = spinner ? spinner->getRotation() : 0;
        PDImageFilters::sharedImageFilters().applyFilterPlandrelToImage(bigPhoto(), kRadius, false, receiver, false);
        // Only frame() runs here, so the answer must arrive through the shared queue it drains.
        // Testing done rather than ok lets a failed job end the loop.
        while (!receiver->done) {
            auto start = Clock::now();
            stage.frame();
            double ms = msSince(start);
            worst = std::max(worst, ms);
            sum += ms;
            ++frames;
        }
        if (spinner) spinnerTurn += spinner->getRotation() - before;
    }
    state.counters["frames_during_job"] = static_cast<double>(frames) / state.iterations();
    state.counters["mean_frame_ms"] = frames ? sum / frames : 0;
    state.counters["max_frame_ms"] = worst;
    // A single slow frame decides this: a worst of 16.0 ms gives 1, one of 17.0 gives 0.
    state.counters["within_budget"] = worst < kFrameBudgetMs ? 1 : 0;
    // The popup kept turning while the job ran.
    state.counters["spinner_degrees"] = spinnerTurn / state.iterations();
}
BENCHMARK(BM_FramesDuringAFilterJob)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Expands to main(), so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
