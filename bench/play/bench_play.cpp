// The cost of a Pro level with three groups on a shipped layout: one frame of
// play (touch-driven turn, update, per-draw orientation maths) with the null
// renderer, and one frame drawn offscreen at 1024x768.
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/NullRenderer.h"
#include "engine/nodes/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "play/puzzle/GameLevel.h"
#include "play/puzzle/PlayRandom.h"
#include "play/puzzle/PlaySettings.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct ProLevel {
    ProLevel()
    {
        engine::Director::resetShared();
        auto& d = engine::Director::shared();
        d.setWinSize({1024, 768});
        engine::FileUtils::shared().setBundleRoot(PLANDREL_BUNDLE_DIR);
        play::PlayRandom::shared().seed(7);
        play::PlaySettings::setProvider([] {
            play::PlaySettings s;
            s.gameMode = play::GameMode::Pro;
            return s;
        });
        scene = engine::Scene::create();
        d.runWithScene(scene);
        level = play::GameLevel::levelWithData("animals_bee", 3, {}, false, {}, false, 0, nullptr);
        scene->addChild(level);
        level->markAsFullyShown();
        level->toggleGroupWithID(-1);   // all three groups turn together
    }
    ~ProLevel() { engine::Director::resetShared(); }

    // A finger circling, so every frame has a turn to apply.
    void wiggle(long i)
    {
        auto& t = engine::Director::shared().getTouchDispatcher();
        if (i == 0) t.touchesBegan({{0, {512, 384}}});
        float a = static_cast<float>(i) * 0.05f;
        t.touchesMoved({{0, {512 + 100 * std::cos(a), 384 + 100 * std::sin(a)}}});
    }

    engine::SceneRef scene;
    play::GameLevelRef level;
};

void BM_ProLevelFrameThreeGroups(benchmark::State& state)
{
    ProLevel pro;
    engine::NullRenderer renderer;
    renderer.setRecording(false);
    auto& d = engine::Director::shared();
    for (int i = 0; i < 30; ++i) d.mainLoop(&renderer);   // loaded and shown
    long i = 0;
    for (auto _ : state) {
        pro.wiggle(i++);
        d.mainLoop(&renderer);
    }
    state.counters["pieces"] = static_cast<double>(pro.level->groupAt(0)->getChildrenCount() +
                                                   pro.level->groupAt(1)->getChildrenCount() +
                                                   pro.level->groupAt(2)->getChildrenCount());
    state.counters["fullyShown"] = pro.level->isFullyShown();
}
BENCHMARK(BM_ProLevelFrameThreeGroups);

void BM_ProLevelRenderedFrame1024x768(benchmark::State& state)
{
    auto view = engine::HeadlessView::create({1024, 768}, 1.0f);
    if (!view) {
        state.SkipWithError(view.error().c_str());
        return;
    }
    ProLevel pro;
    auto& d = engine::Director::shared();
    for (int i = 0; i < 30; ++i) d.mainLoop(&(*view)->renderer());
    long i = 0;
    for (auto _ : state) {
        pro.wiggle(i++);
        d.mainLoop(&(*view)->renderer());
        // Reading the frame back waits until it is really drawn.
        benchmark::DoNotOptimize((*view)->readPixels());
    }
}
BENCHMARK(BM_ProLevelRenderedFrame1024x768)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
