// The logic side of one frame: scheduler, actions and the scene walk, with no GL.
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/NullRenderer.h"
#include "engine/nodes/Scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Sprites of a busy screen: 2,000 moving nodes, plus 100 more standing in for
// labels that fade and count with a per-frame update.
constexpr int kMovingNodes = 2000;
constexpr int kLabelNodes = 100;

class Counter final : public Node {
public:
    void update(float dt) override { m_time += dt; }

private:
    float m_time = 0;
};

void buildScene()
{
    Director::resetShared();
    Director& d = Director::shared();
    d.setWinSize({1024, 768});
    auto scene = Scene::create();
    for (int i = 0; i < kMovingNodes; ++i) {
        auto n = LayerColor::create({255, 255, 255, 255}, 16, 16);
        n->setPosition(static_cast<float>(i % 64) * 16, static_cast<float>(i / 64) * 16);
        auto there = EaseInOut::create(MoveBy::create(1.0f + (i % 7) * 0.1f, {20, 10}), 2);
        n->runAction(RepeatForever::create(Sequence::create({there, there->reverseInterval()})));
        scene->addChild(n, i % 5);
    }
    for (int i = 0; i < kLabelNodes; ++i) {
        auto n = std::make_shared<Counter>();
        n->setContentSize({120, 24});
        n->setPosition(10, static_cast<float>(i) * 7);
        n->scheduleUpdate();
        n->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.5f, 64), FadeTo::create(0.5f, 255)})));
        scene->addChild(n, 10);
    }
    d.runWithScene(scene);
    d.step(kFrameStep);
}

void BM_LogicStep(benchmark::State& state)
{
    buildScene();
    Director& d = Director::shared();
    for (auto _ : state) d.step(kFrameStep);
    state.SetItemsProcessed(state.iterations() * (kMovingNodes + kLabelNodes));
    Director::resetShared();
}
BENCHMARK(BM_LogicStep)->Unit(benchmark::kMicrosecond);

// The step plus the walk that computes every model-view matrix, drawn into the null renderer.
void BM_LogicStepAndVisit(benchmark::State& state)
{
    buildScene();
    Director& d = Director::shared();
    NullRenderer renderer;
    renderer.setRecording(false);
    for (auto _ : state) {
        d.step(kFrameStep);
        d.drawScene(renderer);
    }
    state.SetItemsProcessed(state.iterations() * (kMovingNodes + kLabelNodes));
    Director::resetShared();
}
BENCHMARK(BM_LogicStepAndVisit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
