// Cost of saving a level (line-art PNG, fitted photo, thumbnail, archive,
// atomic write) and of opening one again, whole or for a browser
// thumbnail. Both run on workers in the game; these figures say how long
// the worker is busy.
#include "editor/level/PDEditorLevelData.h"
#include "editor/level/PDLevelFile.h"
#include "editor/lineart/PDImageFilters.h"
#include "platform/data/Files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

// Line art as the filter makes it: white strokes of varying strength on
// transparent black, with some grain, so it compresses like the real thing.
engine::Image lineArt()
{
    // The seed is fixed, so each run of one build draws the same picture and its encoding times
    // can be compared.
    std::mt19937 random(7);
    engine::Image image(PDImageFilters::kCanvasWidth, PDImageFilters::kCanvasHeight);
    for (int stroke = 0; stroke < 400; ++stroke) {
        float x = float(random() % 1024), y = float(random() % 768);
        // Each component is one of seven half-pixel steps from -1.5 to 1.5, so a stroke of 120
        // steps spans at most 180 pixels along an axis. When both are 0 it stays a single dot.
        const float dx = float(int(random() % 7) - 3) * 0.5f, dy = float(int(random() % 7) - 3) * 0.5f;
        // The range is 60 to 255 (60 + 195), which just fits a byte. Using the same value for
        // colour and alpha gives white with premultiplied alpha.
        const auto a = std::uint8_t(60 + random() % 196);
        for (int step = 0; step < 120; ++step, x += dx, y += dy)
            image.setPixelAt(int(x), int(y), {a, a, a, a});
    }
    // Grain replaces the pixel instead of blending with it, so a speck of strength 0 to 39 can
    // also weaken a point of a stroke.
    for (int grain = 0; grain < 20000; ++grain) {
        const auto a = std::uint8_t(random() % 40);
        image.setPixelAt(int(random() % 1024), int(random() % 768), {a, a, a, a});
    }
    return image;
}

// A camera photo: smooth colour with noise.
engine::Image photo(int width, int height)
{
    std::mt19937 random(11);
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // One noise value from 0 to 23 goes into all three channels, so the grain changes
            // brightness more than hue.
            const int n = int(random() % 24);
            // Multiplying before dividing keeps the integer ramp smooth. At width 2048 the last
            // column gives 2047 * 200 / 2048 = 199, and with noise at most 222, so the mask
            // changes nothing at this size.
            image.setPixelAt(x, y, {std::uint8_t((x * 200 / width + n) & 0xFF), std::uint8_t((y * 180 / height + n) & 0xFF),
                                    std::uint8_t(90 + n), 255});
        }
    return image;
}

// Owns a temporary folder for the length of one benchmark. The process id in its name keeps two
// runs at the same time apart.
struct Folder {
    Folder()
        : path(std::filesystem::temp_directory_path() / ("plandrel-bench-levels-" + std::to_string(::getpid())))
    {
        // Clearing comes before creating, so files left by an earlier process with the same id
        // can't affect the numbering of saved levels.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

PDLevelFile::SaveRequest request()
{
    // Both pictures are made once, on the first call. The benchmarks call request() before their
    // loops, so drawing them is never timed.
    static const engine::Image art = lineArt();
    static const engine::Image shot = photo(2048, 1536);
    PDLevelFile::SaveRequest r;
    r.levelName = "Harbour at dawn";
    r.authorName = "Ann";
    r.originalImage = shot;
    r.canvasImage = art;
    r.theme = 3;
    r.date = platform::Date::fromSecondsSince2001(411998400.0);
    return r;
}

void BM_SaveLevel(benchmark::State& state)
{
    Folder folder;
    const auto r = request();
    for (auto _ : state) {
        const int n = PDLevelFile::saveLevel(folder.path / "CustomLevels", r);
        if (n <= 0) state.SkipWithError("save failed");
        // Removing the folder is kept off the clock. Without it each save would find the levels of
        // the earlier ones, and the folder would grow with the number of iterations.
        state.PauseTiming();
        std::filesystem::remove_all(folder.path / "CustomLevels");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveLevel)->Unit(benchmark::kMillisecond);

// The parts of a save, one by one.
void BM_SaveLineArtPng(benchmark::State& state)
{
    const auto r = request();
    for (auto _ : state) benchmark::DoNotOptimize(PDLevelFile::encodePicture(r.canvasImage));
}
BENCHMARK(BM_SaveLineArtPng)->Unit(benchmark::kMillisecond);

void BM_SavePhotoFitAndPng(benchmark::State& state)
{
    const auto r = request();
    // Scaling is inside the timed expression, so the figure covers both the fit and the encoding.
    for (auto _ : state) benchmark::DoNotOptimize(PDLevelFile::encodePicture(PDImageFilters::scale(PDLevelFile::kPhotoScale, *r.originalImage, false)));
}
BENCHMARK(BM_SavePhotoFitAndPng)->Unit(benchmark::kMillisecond);

void BM_SaveThumbnail(benchmark::State& state)
{
    const auto r = request();
    for (auto _ : state)
        benchmark::DoNotOptimize(PDLevelFile::encodePicture(PDImageFilters::scale(PDLevelFile::kThumbnailScale, r.canvasImage, false)));
}
BENCHMARK(BM_SaveThumbnail)->Unit(benchmark::kMillisecond);

void BM_SaveArchive(benchmark::State& state)
{
    const auto r = request();
    PDLevelFile::Contents c;
    // The three pictures are encoded before the loop, which leaves only the packing of finished
    // bytes to be timed.
    c.originalPng = PDLevelFile::encodePicture(PDImageFilters::scale(PDLevelFile::kPhotoScale, *r.originalImage, false));
    c.filteredPng = PDLevelFile::encodePicture(r.canvasImage);
    c.thumbnailPng = PDLevelFile::encodePicture(PDImageFilters::scale(PDLevelFile::kThumbnailScale, r.canvasImage, false));
    c.levelName = r.levelName;
    for (auto _ : state) benchmark::DoNotOptimize(PDLevelFile::encode(c));
    // One more encode after the loop, outside the timing, gives the size in units of 1024 bytes.
    state.counters["file_kB"] = double(PDLevelFile::encode(c).value().size()) / 1024.0;
}
BENCHMARK(BM_SaveArchive)->Unit(benchmark::kMillisecond);

void BM_OpenLevel(benchmark::State& state)
{
    Folder folder;
    PDLevelFile::saveLevel(folder.path, request());
    // The folder starts empty, so the one save above is expected under the first number. A change
    // to how saveLevel names files must be repeated here.
    const auto path = (folder.path / "level-1.pdlevel").string();
    for (auto _ : state)
        if (!PDEditorLevelData::getSavelLevelData(path)) state.SkipWithError("open failed");
}
BENCHMARK(BM_OpenLevel)->Unit(benchmark::kMillisecond);

// Opens the same kind of file as BM_OpenLevel, so the gap between the two figures shows what
// asking for the thumbnail alone saves.
void BM_OpenLevelThumbnail(benchmark::State& state)
{
    Folder folder;
    PDLevelFile::saveLevel(folder.path, request());
    const auto path = (folder.path / "level-1.pdlevel").string();
    for (auto _ : state)
        if (!PDEditorLevelData::getSavedLevelThumbnailData(path)) state.SkipWithError("open failed");
}
BENCHMARK(BM_OpenLevelThumbnail)->Unit(benchmark::kMillisecond);

} // namespace
