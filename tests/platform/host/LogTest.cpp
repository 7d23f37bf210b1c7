/*
 * Swaps in a sink that captures PDLog's output and checks its prefix and formatted text.
 */
#include "platform/host/Log.h"

#include <gtest/gtest.h>

TEST(Log, PrefixesFunctionNameAndLine)
{
    std::string got;
    platform::setLogSink([&](const std::string& line) { got = line; });
    // The + 1 points at the PDLog call, so the two lines must stay next to each other.
    int line = __LINE__ + 1;
    PDLog("loaded %d packs from %s", 14, "LevelsPacks.plist");
    platform::setLogSink(nullptr);
    EXPECT_EQ(got, "TestBody [Line " + std::to_string(line) + "] loaded 14 packs from LevelsPacks.plist");
}
