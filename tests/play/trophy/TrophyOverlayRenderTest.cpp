// The trophy ceremony fully open over a level, and the Christmas snow, drawn
// offscreen at 1024x768 in the real game scene. The pictures land in
// build/test-output/play/ for people to look at.
#include "fakes/RenderedShots.h"
#include "GameWorld.h"

#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "play/hud/HUDLayer.h"
#include "play/trophy/HUDTrophyAnimation.h"
#include "play/snow/SnowAnimation.h"
#include "play/snow/SnowEffect.h"
#include "play/snow/SnowParticle.h"
#include "play/trophy/TrophyAward.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace playtest;
using fakes::meanBrightness;
using fakes::tabletView;

namespace {

std::string outputFile(const std::string& name) { return fakes::testOutputFile("play", name); }

constexpr int W = 1024, H = 768;

class OverlayRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        play::HUDTrophyAnimation::install();
        play::SnowAnimation::install();
    }
    void TearDown() override
    {
        play::TrophyAward::setMaker({});
        play::SnowEffect::setMaker({});
    }
};

} // namespace

TEST_F(OverlayRender, CeremonyFullyOpenOverTheLevel)
{
    GameWorld w(&tabletView().renderer());
    ASSERT_NE(w.openGame(2, 1), nullptr);
    w.seconds(1);
    engine::Image before = tabletView().readPixels();

    w.hud()->showTrophyAwardForAwardWithID(3, {});
    w.seconds(0.8f + 7.0f);
    engine::Image open = tabletView().readPixels();
    ASSERT_TRUE(tabletView().writeScreenshot(outputFile("trophy-overlay.png")));

    // The curtains cover the outer fifths: what was there is gone.
    int changed = 0, total = 0;
    for (int y = 200; y < 560; y += 4)
        for (int x = 10; x < 190; x += 4) {
            engine::Color4B a = before.pixelAt(x, y), b = open.pixelAt(x, y);
            ++total;
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
        }
    EXPECT_GT(changed, total * 3 / 4);
    // The stage between them is darkened, away from the spotlight and the header.
    EXPECT_LT(meanBrightness(open, 230, 160, 330, 300), 0.5 * meanBrightness(before, 230, 160, 330, 300));
    // The trophy stands lit in the middle, above the darkened stage.
    EXPECT_GT(meanBrightness(open, 480, 768 - 400, 560, 768 - 340), meanBrightness(open, 230, 160, 330, 300) + 40);
    // The title plate rose at the bottom centre.
    EXPECT_GT(meanBrightness(open, 452, 768 - 60, 572, 768 - 40), meanBrightness(open, 230, 160, 330, 300));
}

TEST_F(OverlayRender, SnowOverTheChristmasBackground)
{
    GameWorld w(&tabletView().renderer());
    play::Game* game = w.openGame(9, 1);
    ASSERT_NE(game, nullptr);
    play::SnowAnimation* snow = nullptr;
    for (const auto& c : game->getChildren())
        if (auto* s = dynamic_cast<play::SnowAnimation*>(c.get())) snow = s;
    ASSERT_NE(snow, nullptr);
    w.seconds(6);
    engine::Image with = tabletView().readPixels();
    ASSERT_TRUE(tabletView().writeScreenshot(outputFile("snow-xmas.png")));
    std::vector<engine::Vec2> flakes;
    for (const auto& c : snow->getChildren())
        if (c->displayedOpacity() > 100) flakes.push_back(c->getPosition());
    ASSERT_GE(flakes.size(), 5u);

    snow->setVisible(false);
    w.frames(1);
    engine::Image without = tabletView().readPixels();

    // Every pixel the snow changed lies near a flake; and the flakes show.
    int changed = 0, stray = 0;
    for (int y = 120; y < H - 120; ++y)
        for (int x = 0; x < W; ++x) {
            engine::Color4B a = with.pixelAt(x, y), b = without.pixelAt(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30) continue;
            ++changed;
            bool near = false;
            for (engine::Vec2 f : flakes)
                near = near || (std::abs(f.x - x) < 40 && std::abs((H - f.y) - y) < 40);
            for (const auto& c : snow->getChildren()) {
                engine::Vec2 f = c->getPosition();
                near = near || (std::abs(f.x - x) < 40 && std::abs((H - f.y) - y) < 40);
            }
            if (!near) ++stray;
        }
    EXPECT_GT(changed, 50);
    EXPECT_LT(stray, changed / 20 + 1) << "changes away from every flake";
}
