// Stars and score from play time in each mode.
#include "play/puzzle/LevelScore.h"

#include <gtest/gtest.h>

using play::GameMode;
using play::LevelScore;

// Runs the static scoring functions of LevelScore against tables of hand-worked results. One
// ScoreCase row gives a mode and a time, and StarsAndScore checks the four figures that follow
// from it: stars, time score, star score and their sum. The three tables differ by mode, and most
// times sit on either side of a star limit. The plain tests after them cover the fractional star
// display, clamping and the conversion of a number to a mode.
struct ScoreCase {
    GameMode mode;
    float seconds;
    int stars;
    int timeScore;
    int starScore;
    int total;
};

class StarsAndScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(StarsAndScore, FollowTheTimeRule)
{
    auto c = GetParam();
    // The expected columns are literals, so a wrong multiplier cannot hide behind the same formula
    // in the test. For 7.9 s in Normal: floor gives 7, 5000 - 140 = 4860, three stars give 1500,
    // and the total is 6360.
    EXPECT_EQ(LevelScore::starsCount(c.seconds, c.mode), c.stars);
    EXPECT_EQ(LevelScore::timeScores(c.seconds, c.mode), c.timeScore);
    EXPECT_EQ(LevelScore::starsScores(c.seconds, c.mode), c.starScore);
    EXPECT_EQ(LevelScore::scores(c.seconds, c.mode), c.total);
}

// Time score max(0, 5000 - 20·floor(T)), 500 a star, ×1.5 Advanced, ×2 Pro.
// Three stars under 10 s, two under 30 s (Pro: 20 s and 60 s); 180 s is a hint.
INSTANTIATE_TEST_SUITE_P(
    Normal, StarsAndScore,
    ::testing::Values(ScoreCase{GameMode::Normal, 7.9f, 3, 4860, 1500, 6360},
                      ScoreCase{GameMode::Normal, 9.99f, 3, 4820, 1500, 6320},
                      ScoreCase{GameMode::Normal, 10.0f, 2, 4800, 1000, 5800},
                      ScoreCase{GameMode::Normal, 29.99f, 2, 4420, 1000, 5420},
                      ScoreCase{GameMode::Normal, 30.0f, 1, 4400, 500, 4900},
                      ScoreCase{GameMode::Normal, 250.0f, 1, 0, 500, 500},
                      ScoreCase{GameMode::Normal, 400.0f, 1, 0, 500, 500},
                      ScoreCase{GameMode::Normal, 180.0f, 1, 1400, 500, 1900}));

// The factor applies to both parts. At 29.99 s the time part is (5000 - 580) * 1.5 = 6630 and two
// stars give 1000 * 1.5 = 1500.
INSTANTIATE_TEST_SUITE_P(
    Advanced, StarsAndScore,
    ::testing::Values(ScoreCase{GameMode::Advanced, 7.9f, 3, 7290, 2250, 9540},
                      ScoreCase{GameMode::Advanced, 9.99f, 3, 7230, 2250, 9480},
                      ScoreCase{GameMode::Advanced, 10.0f, 2, 7200, 1500, 8700},
                      ScoreCase{GameMode::Advanced, 29.99f, 2, 6630, 1500, 8130},
                      ScoreCase{GameMode::Advanced, 30.0f, 1, 6600, 750, 7350},
                      ScoreCase{GameMode::Advanced, 250.0f, 1, 0, 750, 750},
                      ScoreCase{GameMode::Advanced, 180.0f, 1, 2100, 750, 2850}));

// The limits move to 20 s and 60 s here, so 10.0 s still earns three stars. The rows at 29.99 s
// and 30 s show that the Normal limit has no effect in Pro.
INSTANTIATE_TEST_SUITE_P(
    Pro, StarsAndScore,
    ::testing::Values(ScoreCase{GameMode::Pro, 7.9f, 3, 9720, 3000, 12720},
                      ScoreCase{GameMode::Pro, 9.99f, 3, 9640, 3000, 12640},
                      ScoreCase{GameMode::Pro, 10.0f, 3, 9600, 3000, 12600},
                      ScoreCase{GameMode::Pro, 19.99f, 3, 9240, 3000, 12240},
                      ScoreCase{GameMode::Pro, 20.0f, 2, 9200, 2000, 11200},
                      ScoreCase{GameMode::Pro, 29.99f, 2, 8840, 2000, 10840},
                      ScoreCase{GameMode::Pro, 30.0f, 2, 8800, 2000, 10800},
                      ScoreCase{GameMode::Pro, 59.99f, 2, 7640, 2000, 9640},
                      ScoreCase{GameMode::Pro, 60.0f, 1, 7600, 1000, 8600},
                      ScoreCase{GameMode::Pro, 250.0f, 1, 0, 1000, 1000},
                      ScoreCase{GameMode::Pro, 180.0f, 1, 2800, 1000, 3800}));

TEST(StarFractions, FillAndClamp)
{
    // Index 0 is the star that drains first. It empties over the first 10 s in Normal, so 5 s
    // leaves half of it and the other two full.
    auto f = LevelScore::convertTimeToStars(5, GameMode::Normal);
    EXPECT_FLOAT_EQ(f[0], 0.5f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
    // The second star drains between 10 s and 30 s: at 20 s, (30 - 20) / 20 = 0.5 remains.
    f = LevelScore::convertTimeToStars(20, GameMode::Normal);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
    // In Pro the second star drains from 20 s to 60 s, so 40 s is its midpoint.
    f = LevelScore::convertTimeToStars(40, GameMode::Pro);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
    f = LevelScore::convertTimeToStars(-3, GameMode::Normal);   // negative time counts as 0
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    // The clamp works on fractions from 0 to 1, not on numbers up to 100.
    EXPECT_FLOAT_EQ(LevelScore::roundPercents(1.7f), 1.0f);
    EXPECT_FLOAT_EQ(LevelScore::roundPercents(-0.2f), 0.0f);
}

TEST(StarFractions, OtherModeNumbersPlayAsNormal)
{
    // Numbers without a mode of their own fall back to Normal, so a stored value such as 7 still
    // gives a playable mode.
    EXPECT_EQ(play::gameModeFromNumber(0), GameMode::Normal);
    EXPECT_EQ(play::gameModeFromNumber(7), GameMode::Normal);
    EXPECT_EQ(play::gameModeFromNumber(3), GameMode::Pro);
}
