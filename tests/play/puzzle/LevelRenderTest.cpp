// A shipped level drawn offscreen at 1024x768: mid-play (pieces scattered by
// their start turn) and finished (the complete picture over the pieces).
// The pictures land in build/test-output/play/ for people to look at.
#include "fakes/RenderedShots.h"
#include "PlayRobot.h"
#include "PlayTestWorld.h"

#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "play/game/FinalImage.h"
#include "play/puzzle/GameLevel.h"
#include "play/puzzle/SavedPlay.h"
#include "play/puzzle/PlaySettings.h"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

using namespace playtest;
using fakes::tabletView;

namespace {

std::string outputFile(const std::string& name) { return fakes::testOutputFile("play", name); }

constexpr const char* kLevel = "animals_bee";
constexpr float kEye = 665.10835f;   // 384 / tan(30°): z = 0 shows one point per pixel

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
    PlayTestWorld world(&tabletView().renderer(), PlayTestWorld::shippedBundleFolder());
    play::PlaySettings::setProvider([] { return play::PlaySettings{}; });
    auto picture = engine::Image::load(PlayTestWorld::shippedBundleFolder() + "/" + kLevel + "-final.png");
    ASSERT_TRUE(picture) << picture.error();

    auto level = play::GameLevel::levelWithData(kLevel, 1, {}, false, {}, false, 0, nullptr);
    world.scene().addChild(level);
    level->markAsFullyShown();
    world.frames(30);
    ASSERT_TRUE(level->isFullyShown());

    engine::Image mid = tabletView().readPixels();
    ASSERT_TRUE(tabletView().writeScreenshot(outputFile("level-midplay.png")));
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
    engine::Image done = tabletView().readPixels();
    ASSERT_TRUE(tabletView().writeScreenshot(outputFile("level-finished.png")));
    double doneMatch = matchWithPicture(done, *picture, 20);
    EXPECT_GT(doneMatch, 0.9);
    std::cout << "lines in place when finished: " << doneMatch << "\n";
    play::PlaySettings::setProvider({});
}

namespace {

// A frame's line pixels: light enough to be drawn line art (a quarter of full
// white). `grown` adds the pixels next to a line, which forgive the blur of
// filtering and the half-pixel differences of two ways of drawing one picture.
constexpr int kLineThreshold = 64;

struct Lines {
    std::vector<bool> raw, grown;
};

Lines linesOf(const engine::Image& frame)
{
    const int w = frame.width(), h = frame.height();
    Lines l{std::vector<bool>(w * h), std::vector<bool>(w * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = frame.pixelAt(x, y);
            l.raw[y * w + x] = std::max({c.r, c.g, c.b}) >= kLineThreshold;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    any = xx >= 0 && yy >= 0 && xx < w && yy < h && l.raw[yy * w + xx];
                }
            l.grown[y * w + x] = any;
        }
    return l;
}

// Of the pixels that carry a line in either frame, the share that carry it in
// both, each frame's lines grown by one pixel.
double sharedLines(const engine::Image& a, const engine::Image& b)
{
    Lines la = linesOf(a), lb = linesOf(b);
    long either = 0, both = 0;
    for (std::size_t i = 0; i < la.raw.size(); ++i) {
        if (!la.raw[i] && !lb.raw[i]) continue;
        ++either;
        both += la.grown[i] && lb.grown[i];
    }
    return either ? static_cast<double>(both) / either : 0.0;
}

// The solved pose: one group holding every piece, unturned and unspun.
play::SavedLevelProgress solvedPose()
{
    play::SavedGroupState group;
    for (int id = 1; id <= 24; ++id) group.piecesIDs.push_back(id);
    engine::Mat4 identity;
    group.modelViewMatrix.assign(identity.m.begin(), identity.m.end());
    play::SavedLevelProgress saved;
    saved.groups = std::vector<play::SavedGroupState>{group};
    return saved;
}

} // namespace

TEST(LevelRender, SolvedPoseOfEveryLayoutShowsTheFinishedPicture)
{
    PlayTestWorld world(&tabletView().renderer(), PlayTestWorld::shippedBundleFolder());
    play::PlaySettings::setProvider([] { return play::PlaySettings{}; });

    // The finished picture alone, fully shown.
    auto picture = play::FinalImage::imageWithFile(kLevel, {1024, 768});
    ASSERT_TRUE(picture);
    picture->setOpacity(255);
    picture->setVisible(true);
    world.scene().addChild(picture);
    world.frames(1);
    engine::Image alone = tabletView().readPixels();
    picture->removeFromParentAndCleanup(true);

    std::set<int> layouts;
    play::SavedLevelProgress saved = solvedPose();
    for (int attempt = 0; attempt < 60 && layouts.size() < 5; ++attempt) {
        auto level = play::GameLevel::levelWithData(kLevel, 1, {}, false, {}, false, 0, &saved);
        int layout = level->planesFileNumber();
        world.scene().addChild(level);
        level->markAsFullyShown();
        world.frames(2);
        if (layouts.insert(layout).second) {
            engine::Image solved = tabletView().readPixels();
            double shared = sharedLines(solved, alone);
            EXPECT_GE(shared, 0.95) << "planes_0" << layout;
            std::cout << "planes_0" << layout << ": " << shared << " of the lines in both\n";
            if (layout == 1) ASSERT_TRUE(tabletView().writeScreenshot(outputFile("level-solved-planes_01.png")));
        }
        level->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(layouts.size(), 5u);
    play::PlaySettings::setProvider({});
}
