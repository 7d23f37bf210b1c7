#include "progress/state/StarRule.h"

#include <gtest/gtest.h>

using progress::StarRule;

namespace {

struct StarCase {
    float seconds;
    progress::GameMode mode;
    int stars;
    std::uint32_t score;
};

// Three stars under 10 s, two under 30 s (Pro: 20 s and 60 s); score is
// max(0, 5000 - 20 per whole second) + 500 per star, times 1.5 in Advanced
// and 2 in Pro.
const StarCase kStarCases[] = {
    {0.0f, 1, 3, 6500},
    {9.99f, 1, 3, 4820 + 1500},
    {10.0f, 1, 2, 4800 + 1000},
    {29.9f, 1, 2, 4420 + 1000},
    {30.0f, 1, 1, 4400 + 500},
    {10.0f, 2, 2, (4800 + 1000) * 3 / 2},
    {9.0f, 2, 3, (4820 + 1500) * 3 / 2},
    {19.5f, 3, 3, (4620 + 1500) * 2},
    {20.0f, 3, 2, (4600 + 1000) * 2},
    {59.9f, 3, 2, (3820 + 1000) * 2},
    {60.0f, 3, 1, (3800 + 500) * 2},
    {StarRule::kHintPlayTime, 1, 1, 1400 + 500},
    {250.0f, 1, 1, 500},
    {300.0f, 3, 1, 1000},
    {15.0f, 7, 2, 4700 + 1000}, // unknown modes score as Normal
    {15.0f, 0, 2, 4700 + 1000},
    {-5.0f, 1, 3, 6500},        // negative time counts as 0
};

TEST(StarRule, StarsAndScoreFollowThePlayTime)
{
    for (const auto& c : kStarCases) {
        SCOPED_TRACE(testing::Message() << "T=" << c.seconds << " mode=" << c.mode);
        EXPECT_EQ(StarRule::starCount(c.seconds, c.mode), c.stars);
        EXPECT_EQ(StarRule::score(c.seconds, c.mode), c.score);
    }
}

TEST(StarRule, FractionsFillTowardTheThresholds)
{
    auto f = StarRule::fractions(5.0f, 1);
    EXPECT_FLOAT_EQ(f[0], 0.5f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
    f = StarRule::fractions(20.0f, 1);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
    f = StarRule::fractions(40.0f, 3);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
}

} // namespace
