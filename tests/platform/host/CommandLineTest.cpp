/*
 * Passes argument lists to CommandLine::parse and inspects the result, which holds either the
 * parsed options or a text in its error field. Code that reads the options has to check that they
 * are present first. A request for help also comes back without options, and a separate flag tells
 * it from a mistake.
 */
#include "platform/host/CommandLine.h"

#include <gtest/gtest.h>

using platform::CommandLine;

TEST(CommandLine, DefaultsToAWindowedTabletRun)
{
    auto r = CommandLine::parse({});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->device, "tablet");
    EXPECT_FALSE(r.options->headless);
    // -1 marks the count as not given. A negative count on the command line is refused, as the
    // --frames -3 case below shows.
    EXPECT_EQ(r.options->frames, -1);
    EXPECT_FALSE(r.options->seed) << "no seed given: the game seeds from the system";
}

TEST(CommandLine, ReadsEveryOption)
{
    auto r = CommandLine::parse({"--device", "phone-568", "--data-dir", "/tmp/d", "--bundle", "/b", "--lang",
                                 "ru", "--open", "pd3dlevel://h/b/k.pdlevel", "--headless", "--frames", "120",
                                 "--script", "-", "--screenshot", "s.png", "--dump-scene", "d.json",
                                 "--fullscreen", "--seed", "7"});
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    EXPECT_EQ(o.device, "phone-568");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.bundleDir, "/b");
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.openUrl, "pd3dlevel://h/b/k.pdlevel");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // A lone dash is accepted as the value of --script and not taken for another option.
    EXPECT_EQ(o.scriptPath, "-");
    EXPECT_EQ(o.screenshotPath, "s.png");
    EXPECT_EQ(o.dumpScenePath, "d.json");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.seed, 7u);
    // The largest 32-bit unsigned value is still a valid seed; one more is refused in the next
    // test.
    EXPECT_EQ(CommandLine::parse({"--seed", "4294967295"}).options->seed, 4294967295u);
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingIt)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The numeric limits are tested one past the end: 2147483648 does not fit a signed 32-bit int
    // and 4294967296 does not fit an unsigned one. An empty directory counts as a missing one. The
    // message names the option, or for a device the unknown value.
    const Case cases[] = {
        {{"--device", "watch"}, "watch"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--frames", "2147483648"}, "--frames"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "x"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--bogus"}, "--bogus"},
    };
    for (const auto& c : cases) {
        auto r = CommandLine::parse(c.args);
        EXPECT_FALSE(r.options) << c.mentions;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(CommandLine, HelpIsNotAnError)
{
    auto r = CommandLine::parse({"--help"});
    EXPECT_FALSE(r.options);
    // The usage text travels in the error field, so callers must look at this flag before they
    // treat a result without options as a failure.
    EXPECT_TRUE(r.helpRequested);
    EXPECT_NE(r.error.find("usage:"), std::string::npos);
}
