// The first HUD spotlight of the tutorial, drawn offscreen at 1024x768 in the
// real game scene. The picture lands in build/test-output/play/.
#include "fakes/RenderedShots.h"
#include "GameWorld.h"

#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "platform/host/NotificationCenter.h"
#include "play/tutorial/Tutorial.h"
#include "play/tutorial/TutorialHighlight.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace playtest;
using fakes::meanBrightness;
using fakes::tabletView;

namespace {

constexpr int H = 768;

std::string outputFile(const std::string& name) { return fakes::testOutputFile("play", name); }

} // namespace

TEST(TutorialRender, TheHintSpotlightDarkensAllButTheHintButton)
{
    play::Tutorial::install();
    GameWorld w(&tabletView().renderer());
    bool started = false;
    platform::NotificationCenter::shared().addObserver(&started, "startTutorial",
                                                       [&](const platform::Notification&) { started = true; });
    ASSERT_NE(w.openGame(1, 4), nullptr);
    for (int i = 0; i < 600 && !started; ++i) w.frames(1);
    platform::NotificationCenter::shared().removeObserver(&started);
    ASSERT_TRUE(started);
    w.seconds(1.5f);
    auto tutorial = w.game()->getChildByTag<play::Tutorial>(play::Game::kTutorialTag);
    ASSERT_NE(tutorial, nullptr);
    auto hint = tutorial->getChildByTag(play::Tutorial::kStepFourTag)
                    ->getChildByTag<play::TutorialHighlight>(play::Tutorial::kHintTag);
    ASSERT_TRUE(hint && hint->isVisible());

    engine::Image lit = tabletView().readPixels();
    ASSERT_TRUE(tabletView().writeScreenshot(outputFile("tutorial-highlight.png")));
    tutorial->setVisible(false);
    w.frames(1);
    engine::Image plain = tabletView().readPixels();
    play::TutorialOverlay::setMaker({});

    // The picture and the right of the screen lie under the dark rectangles.
    const double dark = meanBrightness(lit, 550, 200, 1000, 600) / meanBrightness(plain, 550, 200, 1000, 600);
    EXPECT_LT(dark, 0.6);
    // The hint button's corner, bottom left, stays lighter than that.
    const double spot = meanBrightness(lit, 200, H - 60, 420, H - 4) / meanBrightness(plain, 200, H - 60, 420, H - 4);
    EXPECT_GT(spot, dark + 0.1);
    std::printf("darkened to %.2f, spot kept %.2f\n", dark, spot);
}
