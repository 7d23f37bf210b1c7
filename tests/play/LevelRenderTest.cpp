// A shipped level drawn offscreen at 1024x768: mid-play (pieces scattered by
// their start turn) and finished (the complete picture over the pieces).
// The pictures land in build/test-output/play/ for people to look at.
#include "PlayRobot.h"
#include "PlayTestWorld.h"

#include "engine/HeadlessView.h"
#include "engine/Image.h"
#include "play/GameLevel.h"
#include "play/PlaySettings.h"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace playtest;

namespace {

constexpr const char* kLevel = "animals_bee";
constexpr float kEye = 665.10835f;   // 384 / tan(30°): z = 0 shows one point per pixel

std::string outputFile(const std::string& name)
{
    auto dir = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-output" / "play";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

engine::HeadlessView& view()
{
    static std::unique_ptr<engine::HeadlessView> v = [] {
        auto made = engine::HeadlessView::create({1024, 768}, 1.0f);
        if (!made) {
            ADD_FAILURE() << made.error();
            std::abort();
        }
        return std::move(*made);
    }();
    return *v;
}

// Of the sampled places where the picture carries a line (opaque and light),
// the share where the frame shows a line too, the picture drawn at depth `z`
// at the window centre over black. Only lines count: line art is mostly
// empty, which black matches anyway. A one-pixel neighbourhood forgives the
// blur of filtering.
constexpr int kLineLevel = 128;

double matchWithPicture(const engine::Image& shot, const engine::Image& picture, float z)
{
    float s = kEye / (kEye - z);
    int good = 0, total = 0;
    for (int y = 100; y < 668; y += 3)
        for (int x = 100; x < 924; x += 3) {
            int px = static_cast<int>(512 + (x + 0.5f - 512) / s);
            int py = static_cast<int>(384 + (y + 0.5f - 384) / s);
            engine::Color4B p = picture.pixelAt(px, py);
            if (p.a < 250 || p.r + p.g + p.b < 3 * kLineLevel) continue;
            ++total;
            bool lit = false;
            for (int dy = -1; dy <= 1 && !lit; ++dy)
                for (int dx = -1; dx <= 1 && !lit; ++dx) {
                    engine::Color4B a = shot.pixelAt(x + dx, y + dy);
                    lit = a.r + a.g + a.b >= 3 * kLineLevel;
                }
            if (lit) ++good;
        }
    return total ? static_cast<double>(good) / total : 0.0;
}

} // namespace

TEST(LevelRender, MidPlayAndFinishedPicture)
{
    PlayTestWorld world(&view().renderer(), PlayTestWorld::shippedBundleFolder());
    play::PlaySettings::setProvider([] { return play::PlaySettings{}; });
    auto picture = engine::Image::load(PlayTestWorld::shippedBundleFolder() + "/" + kLevel + "-final.png");
    ASSERT_TRUE(picture) << picture.error();

    auto level = play::GameLevel::levelWithData(kLevel, 1, {}, false, {}, false, 0, nullptr);
    world.scene().addChild(level);
    level->markAsFullyShown();
    world.frames(30);
    ASSERT_TRUE(level->isFullyShown());

    engine::Image mid = view().readPixels();
    ASSERT_TRUE(view().writeScreenshot(outputFile("level-midplay.png")));
    // Pieces are drawn (not the clear colour everywhere) but turned away: the
    // frame does not show the picture yet.
    int drawn = 0;
    for (int y = 0; y < 768; y += 4)
        for (int x = 0; x < 1024; x += 4) {
            engine::Color4B c = mid.pixelAt(x, y);
            if (c.r + c.g + c.b > 30) ++drawn;
        }
    EXPECT_GT(drawn, 256 * 192 / 5);
    double midMatch = matchWithPicture(mid, *picture, 20);
    EXPECT_LT(midMatch, 0.6);
    std::cout << "lines in place mid-play: " << midMatch << "\n";

    PlayRobot robot(world, *level);
    ASSERT_TRUE(robot.play());
    world.frames(150);   // 0.7 s delay and 1.0 s fade of the finished picture
    engine::Image done = view().readPixels();
    ASSERT_TRUE(view().writeScreenshot(outputFile("level-finished.png")));
    double doneMatch = matchWithPicture(done, *picture, 20);
    EXPECT_GT(doneMatch, 0.9);
    std::cout << "lines in place when finished: " << doneMatch << "\n";
    play::PlaySettings::setProvider({});
}
