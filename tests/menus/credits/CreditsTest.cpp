// The credits: the column's entries, the version line, the endless scroll
// and the way back.
#include "SettingsFixture.h"

#include "frame/text/BitmapLabelHelper.h"
#include "menus/credits/BundleVersion.h"
#include "menus/credits/Credits.h"

#include <cmath>

class CreditsTest : public SettingsTest {
protected:
    CreditsRef openCredits()
    {
        open(3);
        auto credits = screen<Credits>();
        EXPECT_TRUE(credits);
        return credits;
    }
    static constexpr int kFramesPerSecond = 60;
};

TEST_F(CreditsTest, TheVersionLineCarriesTheProjectVersion)
{
    auto credits = openCredits();
    ASSERT_TRUE(credits);
    EXPECT_TRUE(logged("Credits - Open credits screen"));
    auto column = credits->text();
    ASSERT_GE(column->getChildren().size(), 2u);
    auto version = std::dynamic_pointer_cast<engine::LabelBMFont>(column->getChildren()[1]);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->getString(), std::string("v  ") + PLANDREL_PROJECT_VERSION + " (" + PLANDREL_PROJECT_VERSION + ".0)");
}

TEST_F(CreditsTest, EntriesStepDownInPhoneUnitsDoubledOnATablet)
{
    // Entry number -> its place below the logo, in phone points.
    const std::pair<std::size_t, float> places[] = {{1, -60}, {2, -100}, {5, -244}, {6, -292}, {10, -467},
                                                    {11, -531}, {16, -731}, {17, -831}};
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        float factor = std::string(profile) == "tablet" ? 2 : 1;
        auto credits = openCredits();
        ASSERT_TRUE(credits);
        const auto& entries = credits->text()->getChildren();
        ASSERT_EQ(entries.size(), 18u);
        for (auto [index, y] : places) EXPECT_FLOAT_EQ(entries[index]->getPositionY(), y * factor) << index;
        // Staff lines sit 15 phone points apart under their title.
        const auto& qa = entries[9]->getChildren();
        ASSERT_EQ(qa.size(), 3u);
        EXPECT_FLOAT_EQ(qa[2]->getPositionY(), -2 * 15 * factor);
        EXPECT_TRUE(hasText(entries[5], "credits_header:"));
    }
}

TEST_F(CreditsTest, TheColumnRisesAndStartsOverEveryFortySeconds)
{
    // Straight onto the stage, so the clock starts with the first frame.
    engine::Director::shared().runWithScene(Credits::scene());
    frames(1);
    auto credits = screen<Credits>();
    ASSERT_TRUE(credits);
    auto column = credits->text();
    float centre = win().height / 2;
    auto runUntilPass = [&](int pass) {
        int n = 0;
        while (credits->passesWatched() < pass && n < 60 * kFramesPerSecond) {
            frames(1);
            ++n;
        }
        return n;
    };
    // The first pass: 2 s still, then up 2048 points in 40 s.
    frames(kFramesPerSecond - 1);
    EXPECT_FLOAT_EQ(column->getPositionY(), centre);
    int first = kFramesPerSecond + runUntilPass(1);
    EXPECT_NEAR(first, 42 * kFramesPerSecond, 2);
    EXPECT_NEAR(column->getPositionY(), centre + 2048, 1.0f);
    EXPECT_TRUE(logged("Credits - Watched all credits in credits screen"));
    // Every later pass starts 256 points below the first place and rises 2304 in 40 s.
    frames(1);
    EXPECT_NEAR(column->getPositionY(), centre - 256, 2.0f);
    frames(20 * kFramesPerSecond);
    EXPECT_NEAR(column->getPositionY(), centre - 256 + 2304.0f / 2, 3.0f);
    int second = 1 + 20 * kFramesPerSecond + runUntilPass(2);
    EXPECT_NEAR(second, 40 * kFramesPerSecond, 2);
    EXPECT_NEAR(column->getPositionY(), centre + 2048, 1.0f);
}

TEST_F(CreditsTest, EveryLineStandsOnWholePixelsWhileTheColumnRises)
{
    // Less than a pixel is left for rounding.
    constexpr float kPixelSlack = 0.01f;
    // Frames apart that the rise, a fraction of a pixel a frame, does not make whole.
    constexpr int kFramesApart[] = {1, 2, 7, 30};
    for (const char* profile : {"phone", "phone-retina", "tablet"}) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        engine::Director::shared().runWithScene(Credits::scene());
        frames(1);
        auto credits = screen<Credits>();
        ASSERT_TRUE(credits);
        const float pixelsPerPoint = engine::Director::shared().getContentScaleFactor();
        auto offPixel = [pixelsPerPoint](float points) {
            return std::fabs(points * pixelsPerPoint - std::round(points * pixelsPerPoint));
        };
        // Into the first pass, past its still start.
        frames(static_cast<int>(Credits::kFirstWaitSeconds * kFramesPerSecond) + 1);
        float before = credits->text()->getPositionY();
        for (int apart : kFramesApart) {
            frames(apart);
            ASSERT_GT(credits->text()->getPositionY(), before) << "the column rises";
            before = credits->text()->getPositionY();
            for (const auto& label : all<engine::LabelBMFont>(credits->text())) {
                engine::Rect letters = BitmapLabelHelper::lettersBox(*label);
                engine::Vec2 corner = label->convertToWorldSpace({letters.minX(), letters.minY()});
                EXPECT_LT(offPixel(corner.x), kPixelSlack) << "\"" << label->getString() << "\" x " << corner.x;
                EXPECT_LT(offPixel(corner.y), kPixelSlack) << "\"" << label->getString() << "\" y " << corner.y;
            }
        }
    }
}

TEST_F(CreditsTest, BackReturnsToTheOptionsAndTheScrollEndsWithTheScreen)
{
    auto credits = openCredits();
    ASSERT_TRUE(credits);
    auto column = credits->text();
    tapNode(all<BackButton>(credits).front());
    settle();
    EXPECT_TRUE(logged("Credits - Click button", "button", "Back button"));
    EXPECT_EQ(screenName(), "OptionsScreen");
    float y = column->getPositionY();
    frames(120);
    EXPECT_EQ(column->getPositionY(), y);
    // Coming back starts from the first pass again.
    open(3);
    EXPECT_EQ(screen<Credits>()->passesWatched(), 0);
    EXPECT_NEAR(screen<Credits>()->text()->getPositionY(), win().height / 2, 0.01f);
}
