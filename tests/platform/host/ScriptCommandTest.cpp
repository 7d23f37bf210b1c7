/*
 * Runs single script lines through ScriptCommand::parse and checks which of three results comes
 * back: a command, an error text, or neither for a line with nothing to do.
 */
#include "platform/host/ScriptCommand.h"

#include <gtest/gtest.h>

using platform::ScriptCommand;
using K = ScriptCommand::Kind;

TEST(ScriptCommand, ParsesEachCommand)
{
    // Fields that a command does not use must stay at 0 or empty. All of them are compared, so a
    // number stored in the wrong field fails the case.
    struct Case {
        const char* line;
        K kind;
        int id, count;
        float x, y;
        const char* text;
    };
    // The number after wait or alert is a count, while after down, move, up and cancel it is a
    // finger id. A '#' starts a comment after a path, and the spaces before it are dropped, but
    // text keeps it as part of the string. Paths for drop may contain spaces. Coordinates may be
    // negative, though ids may not.
    const Case cases[] = {
        {"wait 30", K::Wait, 0, 30, 0, 0, ""},
        {"down 1 100.5 200", K::Down, 1, 0, 100.5f, 200, ""},
        {"move 0 10 20", K::Move, 0, 0, 10, 20, ""},
        {"up 2 -5 768", K::Up, 2, 0, -5, 768, ""},
        {"cancel 3", K::Cancel, 3, 0, 0, 0, ""},
        {"tap 512 384", K::Tap, 0, 0, 512, 384, ""},
        {"alert 1", K::Alert, 0, 1, 0, 0, ""},
        {"text My level # one", K::Text, 0, 0, 0, 0, "My level # one"},
        {"key Return", K::Key, 0, 0, 0, 0, "Return"},
        {"event memory-warning", K::Event, 0, 0, 0, 0, "memory-warning"},
        {"open pd3dlevel://host/bucket/a.pdlevel", K::Open, 0, 0, 0, 0, "pd3dlevel://host/bucket/a.pdlevel"},
        {"drop /tmp/My Pictures/beach 1.jpg  # from the desktop", K::Drop, 0, 0, 0, 0, "/tmp/My Pictures/beach 1.jpg"},
        {"screenshot /tmp/a.png  # after the fade", K::Screenshot, 0, 0, 0, 0, "/tmp/a.png"},
        {"dump", K::Dump, 0, 0, 0, 0, ""},
        {"dump out.json", K::Dump, 0, 0, 0, 0, "out.json"},
        {"  quit", K::Quit, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        auto p = ScriptCommand::parse(c.line);
        ASSERT_TRUE(p.command) << c.line << ": " << p.error;
        EXPECT_EQ(p.command->kind, c.kind) << c.line;
        EXPECT_EQ(p.command->id, c.id) << c.line;
        EXPECT_EQ(p.command->count, c.count) << c.line;
        EXPECT_FLOAT_EQ(p.command->x, c.x) << c.line;
        EXPECT_FLOAT_EQ(p.command->y, c.y) << c.line;
        EXPECT_EQ(p.command->text, c.text) << c.line;
    }
}

TEST(ScriptCommand, BlankAndCommentLinesAreNotCommandsNorErrors)
{
    for (const char* line : {"", "   ", "# a comment", "  # indented"}) {
        auto p = ScriptCommand::parse(line);
        EXPECT_FALSE(p.command) << line;
        // No command and no error means the line can be skipped, so a missing command alone must
        // not be read as a failure.
        EXPECT_TRUE(p.error.empty()) << line;
    }
}

TEST(ScriptCommand, MalformedLinesGiveAnError)
{
    // Counts must be whole and not negative, and a path of nothing but spaces is a missing one.
    // Surplus words are refused too, as in "quit now" and "dump a b", so that a mistyped line is
    // not half obeyed. Key and event names must be known ones.
    for (const char* line : {"wait", "wait -1", "wait 1.5", "down 0 10", "down -1 1 1", "move a 1 1",
                             "tap 1", "alert", "key Space", "event explode", "open", "drop", "drop  ", "dump a b",
                             "quit now", "jump 1 2"}) {
        auto p = ScriptCommand::parse(line);
        EXPECT_FALSE(p.command) << line;
        EXPECT_FALSE(p.error.empty()) << line;
    }
}
