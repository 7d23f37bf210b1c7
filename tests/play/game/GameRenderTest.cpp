// The game scene drawn offscreen at 1024x768 in English and German: the HUD
// mid-level and the level-complete popup after its count. The pictures land
// in build/test-output/gamescene/ for people to look at.
#include "GameWorld.h"
#include "PlayRobot.h"

#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "frame/text/LocalizationHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace playtest;

namespace {

std::string outputFile(const std::string& name)
{
    auto dir = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-output" / "gamescene";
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
    GameWorld w(&view().renderer());
    LocalizationHelper::changeLanguageTo(lang, false);
    Shots shots;
    if (!w.openGame(2, 1)) {
        ADD_FAILURE() << "no game scene";
        return shots;
    }
    w.seconds(1.5f);
    shots.midLevel = view().readPixels();
    EXPECT_TRUE(view().writeScreenshot(outputFile("hud-midlevel-" + lang + ".png")));
    PlayRobot robot(w.stage(), *w.level());
    EXPECT_TRUE(robot.play());
    // 2 s to the popup, then its drop and the three counts.
    w.seconds(2.0f + 4.5f);
    EXPECT_TRUE(w.hud()->isLevelCompletePopupVisible());
    shots.popup = view().readPixels();
    EXPECT_TRUE(view().writeScreenshot(outputFile("completion-popup-" + lang + ".png")));
    return shots;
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
