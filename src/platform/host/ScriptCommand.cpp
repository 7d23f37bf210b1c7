/*
 * Parses one script line in three stages: the verb is read first, the rest of the line is cleaned
 * of comments and split into words, and a chain of branches checks the arguments for that verb.
 * The result holds a command, an error text, or neither when there is nothing to run. Nothing is
 * executed here, and no state is kept between lines.
 */
#include "platform/host/ScriptCommand.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace platform {
namespace {

// Succeeds only when the whole word is consumed, so "12x" is refused although from_chars would
// read 12 from it. A leading plus sign is refused too, and an int out of range reports an error.
template <typename T>
bool number(const std::string& text, T& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

ScriptCommand::Parsed ScriptCommand::parse(const std::string& rawLine)
{
    using K = ScriptCommand::Kind;
    std::istringstream in(rawLine);
    std::string verb;
    in >> verb;
    // Extraction skips leading blanks, so an indented comment counts as a comment. The empty
    // result has no error, which tells the caller to carry on.
    if (verb.empty() || verb[0] == '#') return {};

    // `text` keeps the rest of the line as typed (spaces and all); every other
    // command drops a trailing comment.
    std::string rest;
    std::getline(in, rest);
    if (verb != "text") {
        // The hash need not follow a space: "open a#b" opens "a".
        auto hash = rest.find('#');
        if (hash != std::string::npos) rest = rest.substr(0, hash);
    } else if (!rest.empty() && rest[0] == ' ') {
        // Only the one space that separates the verb goes, so two spaces after "text" type a
        // leading space.
        rest = rest.substr(1);
    }

    std::vector<std::string> words;
    {
        std::istringstream ws(rest);
        for (std::string w; ws >> w;) words.push_back(w);
    }

    ScriptCommand c;
    auto fail = [&](const std::string& why) { return Parsed{std::nullopt, verb + ": " + why}; };
    // The count is checked before any word is indexed; the || in the conditions then skips
    // words[0] and its neighbours when they do not exist.
    auto wantWords = [&](std::size_t n) { return words.size() == n; };

    if (verb == "wait") {
        c.kind = K::Wait;
        // A negative count parses as a number, so it needs its own test.
        if (!wantWords(1) || !number(words[0], c.count) || c.count < 0)
            return fail("expected a number of frames");
    } else if (verb == "down" || verb == "move" || verb == "up") {
        c.kind = verb == "down" ? K::Down : verb == "move" ? K::Move : K::Up;
        if (!wantWords(3) || !number(words[0], c.id) || c.id < 0 || !number(words[1], c.x) ||
            !number(words[2], c.y))
            return fail("expected ID X Y");
    } else if (verb == "cancel") {
        c.kind = K::Cancel;
        if (!wantWords(1) || !number(words[0], c.id) || c.id < 0) return fail("expected a touch ID");
    } else if (verb == "tap") {
        c.kind = K::Tap;
        if (!wantWords(2) || !number(words[0], c.x) || !number(words[1], c.y)) return fail("expected X Y");
    } else if (verb == "alert") {
        c.kind = K::Alert;
        if (!wantWords(1) || !number(words[0], c.count) || c.count < 0)
            return fail("expected a button index");
    } else if (verb == "text") {
        c.kind = K::Text;
        c.text = rest;
    } else if (verb == "key" || verb == "event") {
        c.kind = verb == "key" ? K::Key : K::Event;
        if (!wantWords(1)) return fail("expected one name");
        // Names must match the table exactly, including case: "return" is not the key "Return".
        bool known = false;
        if (c.kind == K::Key)
            for (const char* k : kKeys) known = known || words[0] == k;
        else
            for (const char* e : kEvents) known = known || words[0] == e;
        if (!known) return fail("unknown name \"" + words[0] + "\"");
        c.text = words[0];
    } else if (verb == "open" || verb == "screenshot") {
        c.kind = verb == "open" ? K::Open : K::Screenshot;
        if (!wantWords(1)) return fail(verb == "open" ? "expected a URL" : "expected a file");
        c.text = words[0];
    } else if (verb == "drop") {
        // The rest of the line, so a path may hold spaces.
        c.kind = K::Drop;
        // Trims the ends but keeps inner spaces: for "  a b.png " first is 2 and last is 8, giving
        // the 7 characters "a b.png". The carriage return in the second set drops the one a CRLF
        // file leaves at the end of the line.
        auto first = rest.find_first_not_of(" \t");
        auto last = rest.find_last_not_of(" \t\r");
        if (first == std::string::npos) return fail("expected a file");
        c.text = rest.substr(first, last - first + 1);
    } else if (verb == "dump") {
        c.kind = K::Dump;
        // The file is optional; without one the text stays empty, which selects the output stream.
        if (words.size() > 1) return fail("expected at most one file");
        if (!words.empty()) c.text = words[0];
    } else if (verb == "quit") {
        c.kind = K::Quit;
        if (!words.empty()) return fail("takes no arguments");
    } else {
        return Parsed{std::nullopt, "unknown command \"" + verb + "\""};
    }
    return Parsed{c, {}};
}

} // namespace platform
