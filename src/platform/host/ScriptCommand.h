// One line of a test script: timed input for a headless (or windowed) run,
// so a play-through can be replayed and checked from outside the program.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace platform {

struct ScriptCommand {
    enum class Kind {
        Wait,        // count frames of 1/60 s
        Down,        // touch id begins at (x, y)
        Move,
        Up,
        Cancel,      // touch id is cancelled
        Tap,         // down 0, wait 1, up 0
        Alert,       // press button `count` of the frontmost alert (0 = cancel)
        Text,        // type `text` into the focused field
        Key,         // press a named key: Return, Escape, Tab, Backspace
        Event,       // lifecycle event by name
        Open,        // hand the running game a URL
        Drop,        // a file (`text`) dropped on the window
        Screenshot,  // write the frame as PNG to `text`
        Dump,        // scene as JSON to `text`, or one line on stdout when empty
        Quit,
    };

    Kind kind = Kind::Wait;
    int id = 0;          // touch id
    int count = 0;       // frames to wait, alert button
    float x = 0, y = 0;  // window points, origin top-left
    std::string text;    // file, URL, key or event name, typed text, dropped file

    static constexpr const char* kEvents[] = {"resign",     "active",         "background", "foreground",
                                              "terminate",  "memory-warning", "time-change"};
    static constexpr const char* kKeys[] = {"Return", "Escape", "Tab", "Backspace"};

    struct Parsed;
    // Parses one line; `#` starts a comment.
    static Parsed parse(const std::string& line);
};

struct ScriptCommand::Parsed {
    std::optional<ScriptCommand> command;  // empty for a blank or comment line, or on error
    std::string error;                     // set on error
};

} // namespace platform
