// The game scene drawn offscreen at 1024x768: the HUD in English and German
// mid-level and the level-complete popup after its count, the time stars as
// they empty, and the turn marker with its hints. The pictures land in
// build/test-output/gamescene/ for people to look at.
#include "fakes/RenderedShots.h"
#include "GameWorld.h"
#include "PlayRobot.h"

#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "frame/text/LocalizationHelper.h"
#include "engine/base/Director.h"
#include "play/hud/HUDHintTop.h"
#include "play/hud/TimePanel.h"
#include "progress/state/PlandrelState.h"
#include "play/puzzle/LevelScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>

using namespace playtest;
using fakes::tabletView;

namespace {

std::string outputFile(const std::string& name) { return fakes::testOutputFile("gamescene", name); }

// Share of sampled pixels in a window rectangle (origin top-left) that differ between two shots.
double differing(const engine::Image& a, const engine::Image& b, int x0, int y0, int x1, int y1)
{
    int diff = 0, total = 0;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3) {
            engine::Color4B p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            ++total;
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++diff;
        }
    return total ? static_cast<double>(diff) / total : 0;
}

struct Shots {
    engine::Image midLevel, popup;
};

Shots playInLanguage(const std::string& lang)
{
    GameWorld w(&tabletView().renderer());
    LocalizationHelper::changeLanguageTo(lang, false);
    Shots shots;
    if (!w.openGame(2, 1)) {
        ADD_FAILURE() << "no game scene";
        return shots;
    }
    w.seconds(1.5f);
    shots.midLevel = tabletView().readPixels();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("hud-midlevel-" + lang + ".png")));
    PlayRobot robot(w.stage(), *w.level());
    EXPECT_TRUE(robot.play());
    // 2 s to the popup, then its drop and the three counts.
    w.seconds(2.0f + 4.5f);
    EXPECT_TRUE(w.hud()->isLevelCompletePopupVisible());
    shots.popup = tabletView().readPixels();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("completion-popup-" + lang + ".png")));
    return shots;
}

// Share of a star gauge's pixels that show the gold of a filled star.
float goldShare(const engine::Image& shot, const engine::Node& gauge)
{
    engine::Size s{0, 0};
    for (const auto& layer : gauge.getChildren())
        for (const auto& frame : layer->getChildren())
            if (frame->isVisible()) s = frame->getContentSize();
    engine::Vec2 a = gauge.convertToWorldSpace({0, 0}), b = gauge.convertToWorldSpace({s.width, s.height});
    int gold = 0, total = 0;
    for (int y = static_cast<int>(768 - b.y); y < static_cast<int>(768 - a.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            engine::Color4B p = shot.pixelAt(x, y);
            ++total;
            if (p.r > 150 && p.r - p.b > 80) ++gold;
        }
    return total ? static_cast<float>(gold) / static_cast<float>(total) : 0;
}

} // namespace

TEST(GameRender, HUDMidLevelAndCompletionPopupInTwoLanguages)
{
    Shots en = playInLanguage("en");
    Shots de = playInLanguage("de");
    ASSERT_GT(en.popup.width(), 0);
    ASSERT_GT(de.popup.width(), 0);
    // The popup sits over the upper middle of the screen once it has dropped in.
    EXPECT_GT(differing(en.midLevel, en.popup, 250, 60, 770, 250), 0.2);
    // Same picture, other words: the header and the level-number panel differ.
    EXPECT_GT(differing(en.popup, de.popup, 250, 60, 770, 250), 0.005);
    EXPECT_GT(differing(en.midLevel, de.midLevel, 0, 700, 160, 768), 0.005);
}

// Normal mode: three stars under 10 s, two under 30 s.
constexpr float kThreeStarSeconds = 10, kTwoStarSeconds = 30;

TEST(GameRender, TheTimeStarsEmptyAsTheirTimeRunsOut)
{
    GameWorld w(&tabletView().renderer());
    LocalizationHelper::changeLanguageTo("en", false);
    ASSERT_TRUE(w.openGame(2, 1));
    auto panel = w.hud()->getChildByTag(play::HUDLayer::kTimePanelTag);
    ASSERT_TRUE(panel);
    auto measure = [&] {
        std::array<float, 3> shares{};
        engine::Image shot = tabletView().readPixels();
        for (int i = 0; i < 3; ++i) {
            auto gauge = panel->getChildByTag(play::TimePanel::kFirstStarTag + i);
            if (gauge) shares[static_cast<std::size_t>(i)] = goldShare(shot, *gauge);
        }
        return shares;
    };
    // The right-hand star never goes: it is the whole star's gold.
    w.frames(1);
    auto start = measure();
    float t = w.level()->getPlayTime();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("stars-start.png")));
    const float whole = start[2];
    ASSERT_GT(whole, 0.2f) << "a whole star is mostly gold";
    // At (nearly) 0 s the other two are whole too.
    ASSERT_LT(t, 1.0f);
    EXPECT_GT(start[0], (1 - t / kThreeStarSeconds - 0.05f) * whole);
    EXPECT_NEAR(start[1], whole, 0.02f);

    // Halfway through the three-star time the left star is half gold.
    w.seconds(0.5f * kThreeStarSeconds - w.level()->getPlayTime());
    auto mid = measure();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("stars-mid.png")));
    EXPECT_NEAR(w.level()->getPlayTime(), 0.5f * kThreeStarSeconds, 0.05f);
    EXPECT_NEAR(mid[0] / whole, 0.5f, 0.1f);
    EXPECT_NEAR(mid[1], whole, 0.02f);
    EXPECT_NEAR(mid[2], whole, 0.02f);

    // A tenth into the two-star time the left star is lost, the middle one
    // has lost about a tenth and the right one stays whole.
    w.seconds(kThreeStarSeconds + 0.1f * (kTwoStarSeconds - kThreeStarSeconds) - w.level()->getPlayTime());
    auto lost = measure();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("stars-lost.png")));
    EXPECT_LT(lost[0], 0.05f * whole);
    EXPECT_LT(lost[1], whole - 0.01f);
    EXPECT_NEAR(lost[1] / whole, 0.9f, 0.1f);
    EXPECT_NEAR(lost[2], whole, 0.02f);
}

namespace {

// Pieces 1 to 24 of every shipped plane layout.
constexpr int kPieces = 24;
// The rotate hint comes after 1.5 s near the solved pose while turned 60° or more.
constexpr float kNearMissSeconds = 1.5f;
constexpr float kSpunDegrees = 90;
// The additional hint follows 4 s without a two-finger spin and stays 3 s.
constexpr float kNoSpinSeconds = 4.0f, kAdditionalHintSeconds = 3.0f;
constexpr float kFade = 0.5f;

// A saved pose for the level: solved in 3D, spun in the screen plane.
void saveSpunPose(progress::GameState& state, int pack, int level, float degrees)
{
    auto record = state.getSavedProgressForLevelWithID(static_cast<std::uint32_t>(level - 1),
                                                       static_cast<std::uint32_t>(pack - 1));
    ASSERT_NE(record, nullptr);
    auto pose = progress::PlandrelState::create();
    std::vector<int> ids;
    for (int i = 1; i <= kPieces; ++i) ids.push_back(i);
    pose->setPiecesIDs(ids);
    const engine::Mat4 identity = engine::Mat4::identity();
    pose->setModelViewMatrix(std::vector<float>(identity.m.begin(), identity.m.end()));
    pose->setRotation2D(degrees);
    record->saveProgressForGameMode(progress::kGameModeNormal, {pose}, 0);
}

bool waitFor(GameWorld& w, const std::function<bool()>& done, float seconds)
{
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) w.frames(1);
    return done();
}

} // namespace

TEST(GameRender, TheTurnMarkerShowsItsHintsAndItsHandleSpinsThePicture)
{
    GameWorld w(&tabletView().renderer());
    LocalizationHelper::changeLanguageTo("en", false);
    saveSpunPose(w.state(), 2, 1, kSpunDegrees);
    ASSERT_TRUE(w.openGame(2, 1));
    auto marker = std::dynamic_pointer_cast<play::HUDHintTop>(w.level()->turnMarker());
    ASSERT_TRUE(marker) << "the game's Normal levels carry the marker with its pictures";
    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Vec2 centre{win.width / 2, win.height / 2};
    ASSERT_FALSE(marker->isVisible());
    engine::Image before = tabletView().readPixels();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("marker-hidden.png")));

    // Near the solved pose but turned: the rotate hint comes up.
    ASSERT_TRUE(waitFor(w, [&] { return marker->isVisible(); }, kNearMissSeconds + 1.0f));
    w.seconds(kFade + 0.1f);
    engine::Image shown = tabletView().readPixels();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("marker-shown.png")));
    // The handle orbits at the picture's angle, a quarter turn from the top.
    engine::Vec2 handle = marker->getHintPosition();
    float radius = (handle - centre).length();
    EXPECT_NEAR(radius, 300, 1.0f);
    float handleAngle = std::atan2(centre.y - handle.y, handle.x - centre.x) * 180 / 3.14159265f;
    float spin = w.level()->getLevel2DRotation();
    EXPECT_NEAR(std::remainder(handleAngle - (spin + 90), 360.0f), 0, 1.0f);
    auto around = [](engine::Vec2 p) { return std::array<int, 4>{int(p.x) - 30, int(p.y) - 30, int(p.x) + 30, int(p.y) + 30}; };
    auto h = around(handle);
    EXPECT_GT(differing(before, shown, h[0], h[1], h[2], h[3]), 0.1) << "the handle is drawn where it is grabbed";
    auto t = around({centre.x, centre.y - 300});
    EXPECT_GT(differing(before, shown, t[0], t[1], t[2], t[3]), 0.05) << "the target ring above the centre";
    EXPECT_LT(differing(before, shown, int(centre.x) - 60, int(centre.y) - 20, int(centre.x) + 60, int(centre.y) + 20), 0.02)
        << "no panel yet";

    // Left alone, the panel asking for a two-finger turn shows for a while.
    ASSERT_TRUE(waitFor(w, [&] { return marker->isAdditionalHintShown(); }, kNoSpinSeconds + 1.0f));
    w.seconds(kFade + 0.1f);
    engine::Image panel = tabletView().readPixels();
    EXPECT_TRUE(tabletView().writeScreenshot(outputFile("marker-panel.png")));
    EXPECT_GT(differing(shown, panel, int(centre.x) - 60, int(centre.y) - 20, int(centre.x) + 60, int(centre.y) + 20), 0.3);
    w.seconds(kAdditionalHintSeconds + kFade);
    EXPECT_FALSE(marker->isAdditionalHintShown());
    engine::Image gone = tabletView().readPixels();
    EXPECT_LT(differing(shown, gone, int(centre.x) - 60, int(centre.y) - 20, int(centre.x) + 60, int(centre.y) + 20), 0.05);

    // One finger from the handle, round the centre to the top: the picture
    // turns upright and the level is won.
    handle = marker->getHintPosition();
    engine::Vec2 rel = handle - centre;
    float start = std::atan2(rel.y, rel.x);
    float r = rel.length();
    float quarter = (spin > 0 ? 1 : -1) * kSpunDegrees * 3.14159265f / 180;
    w.stage().down(0, handle.x, handle.y);
    w.frames(1);
    engine::Vec2 p = handle;
    for (int i = 1; i <= 6; ++i) {
        float a = start + quarter * static_cast<float>(i) / 6;
        p = centre + engine::Vec2{std::cos(a), std::sin(a)} * r;
        w.stage().move(0, p.x, p.y);
        w.frames(1);
    }
    w.stage().up(0, p.x, p.y);
    EXPECT_TRUE(waitFor(w, [&] { return w.level()->isCompleted(); }, 4.0f)) << w.level()->getLevel2DRotation();
    EXPECT_FALSE(marker->isVisible());
}
