// One frame of a busy scene through the GL renderer offscreen at 1024x768:
// 2,000 turning sprites over four 48-pixel textures and 100 labels, with and
// without reading the frame back.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/render/HeadlessView.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace engine;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 2000, kLabels = 100;
constexpr int kTextureSide = 48;
// A page row holds 25 cells of 10 pixels, so the 95 printable characters need four rows, 56 of the
// 256 pixels. Larger glyphs must still fit the page.
constexpr int kGlyphW = 10, kGlyphH = 14, kPageSide = 256;

TextureRef roundTexture(Color4B c)
{
    Image img(kTextureSide, kTextureSide);
    const float r = kTextureSide / 2.0f;
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            // Distances are taken from pixel centres, so the disc is symmetrical: columns 0 and 47
            // lie at -23.5 and 23.5.
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy < r * r) img.setPixelAt(x, y, c);
        }
    return Texture::create(std::move(img));
}

// A monospaced font of printable ASCII drawn as boxes on one page.
BMFontRef boxFont()
{
    BMFontConfiguration config;
    config.lineHeight = kGlyphH + 2;
    config.base = kGlyphH;
    config.pages[0] = "generated";
    Image page(kPageSide, kPageSide);
    const int perRow = kPageSide / kGlyphW;
    for (uint32_t id = 32; id < 127; ++id) {
        // For example, id 65 has i = 33, which is column 8 of row 1, so its cell starts at (80,
        // 14).
        const int i = int(id - 32), gx = (i % perRow) * kGlyphW, gy = (i / perRow) * kGlyphH;
        // A one-pixel rim of each cell stays undrawn, which keeps neighbouring glyphs apart when
        // the page is sampled.
        for (int y = 1; y < kGlyphH - 1; ++y)
            for (int x = 1; x < kGlyphW - 1; ++x)
                if (id != 32 && ((x + y + int(id)) % 3 != 0)) page.setPixelAt(gx + x, gy + y, Color4B{255, 255, 255, 255});
        BMFontConfiguration::Glyph g;
        g.id = id;
        g.rect = Rect(float(gx), float(gy), kGlyphW, kGlyphH);
        g.xAdvance = kGlyphW;
        config.glyphs[id] = g;
    }
    // Key 0 has to match the page number entered in config.pages.
    return BMFont::create(std::move(config), {{0, Texture::create(std::move(page))}}, 1.0f);
}

struct BusyScene {
    std::unique_ptr<HeadlessView> view;
    SceneRef scene;

    // Interleaved: every sprite has another texture than the one before, the
    // worst case for batching. Grouped: runs of one texture, as sprites from
    // one sheet give.
    explicit BusyScene(bool interleaved)
    {
        auto made = HeadlessView::create(Size(kWidth, kHeight));
        if (!made) {
            std::fprintf(stderr, "no offscreen GL: %s\n", made.error().c_str());
            std::exit(1);
        }
        view = std::move(*made);
        Director::resetShared();
        Director::shared().setWinSize(Size(kWidth, kHeight));
        scene = Scene::create();
        // Both kinds of scene draw the same random numbers in the same order, so they differ only
        // in which texture each sprite has.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), turn(-180, 180);
        const TextureRef textures[] = {roundTexture({255, 0, 0, 200}), roundTexture({0, 255, 0, 200}),
                                       roundTexture({0, 0, 255, 200}), roundTexture({255, 255, 0, 200})};
        for (int i = 0; i < kSprites; ++i) {
            // Interleaved, the index runs 0, 1, 2, 3, 0 and so on. Grouped, sprites 0 to 499 get
            // texture 0, 500 to 999 texture 1, up to 3 for sprite 1999.
            auto s = Sprite::createWithTexture(textures[interleaved ? i % 4 : i * 4 / kSprites]);
            s->setPosition(x(random), y(random));
            // Each sprite turns by its own angle every second without end, so every timed step has
            // rotations to update.
            s->runAction(RepeatForever::create(RotateBy::create(1.0f, turn(random))));
            scene->addChild(s);
        }
        BMFontRef font = boxFont();
        for (int i = 0; i < kLabels; ++i) {
            auto l = LabelBMFont::createWithFont("Level " + std::to_string(i) + " - 00:42", font);
            l->setPosition(x(random), y(random));
            scene->addChild(l, 1);
        }
        Director::shared().runWithScene(scene);
        // A step of zero length runs the new scene through the Director once without moving its
        // animations on.
        Director::shared().step(0);
    }
    ~BusyScene()
    {
        // The body runs before the members are destroyed, so the scene and the Director let go of
        // their nodes and textures while the view still exists.
        scene.reset();
        Director::resetShared();
    }
};

// Keeps one scene between benchmarks and rebuilds it only when the other kind is asked for. A
// reference from an earlier call is then no longer valid.
BusyScene& busy(bool interleaved = true)
{
    static std::unique_ptr<BusyScene> s;
    static bool kind = true;
    if (!s || kind != interleaved) {
        // The old scene must go first. Otherwise the new one would be built before the old
        // destructor ran, and that destructor would reset the Director the new scene had just set
        // up.
        s.reset();
        s = std::make_unique<BusyScene>(interleaved);
        kind = interleaved;
    }
    return *s;
}

void BM_FrameUpdateRenderReadBack(benchmark::State& state)
{
    // The argument picks the scene: 1 for interleaved, 0 for grouped. Comparing their draw_calls
    // shows how much batching gains from runs of one texture.
    BusyScene& b = busy(state.range(0) != 0);
    for (auto _ : state) {
        Director::shared().step(kFrameStep);
        Director::shared().drawScene(b.view->renderer());
        Image frame = b.view->readPixels();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["draw_calls"] = double(b.view->renderer().stats().drawCalls);
    state.counters["quads"] = double(b.view->renderer().stats().quads);
}
BENCHMARK(BM_FrameUpdateRenderReadBack)->ArgName("interleaved")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FrameUpdateRender(benchmark::State& state)
{
    // Asks for the interleaved scene. After a run with argument 0 this rebuilds it, still ahead of
    // the timed loop.
    BusyScene& b = busy();
    for (auto _ : state) {
        Director::shared().step(kFrameStep);
        Director::shared().drawScene(b.view->renderer());
        // Wait for the GPU so the time is the frame's, not just its queueing.
        b.view->renderer().readPixels();
    }
}
BENCHMARK(BM_FrameUpdateRender)->Unit(benchmark::kMillisecond);

void BM_UpdateOnly(benchmark::State& state)
{
    // The reference isn't needed; the call makes sure the Director is running the interleaved
    // scene.
    busy();
    for (auto _ : state) Director::shared().step(kFrameStep);
}
BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMillisecond);

void BM_ScreenshotPng(benchmark::State& state)
{
    BusyScene& b = busy();
    // One frame is drawn and read back before the loop, so only the PNG encoding is timed, on the
    // same pixels each time.
    Director::shared().drawScene(b.view->renderer());
    Image frame = b.view->readPixels();
    for (auto _ : state) {
        auto png = frame.encodePng(PngAlpha::ForceOpaque, 1);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
