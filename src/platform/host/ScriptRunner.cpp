/*
 * Feeds script lines to the target: each line is parsed, then turned into one or more target
 * calls, and the result comes back as an Outcome. A parse error and a target call that returns
 * false are reported the same way, with the line number in front. The line count lives in the
 * runner, so it continues across calls to runLine and runAll.
 */
#include "platform/host/ScriptRunner.h"

#include "platform/host/ScriptCommand.h"

namespace platform {

ScriptRunner::Outcome ScriptRunner::runLine(const std::string& line)
{
    // Counted before parsing, so blank and comment lines count too and the number in an error
    // matches the position in the script.
    ++m_lineNumber;
    auto fail = [&](const std::string& why) {
        return Outcome{false, false, "script line " + std::to_string(m_lineNumber) + ": " + why};
    };
    auto parsed = ScriptCommand::parse(line);
    if (!parsed.error.empty()) return fail(parsed.error);
    if (!parsed.command) return {};

    using K = ScriptCommand::Kind;
    const ScriptCommand& c = *parsed.command;
    switch (c.kind) {
    case K::Wait: m_target.advanceFrames(c.count); break;
    case K::Down: m_target.touchDown(c.id, c.x, c.y); break;
    case K::Move: m_target.touchMove(c.id, c.x, c.y); break;
    case K::Up: m_target.touchUp(c.id, c.x, c.y); break;
    case K::Cancel: m_target.touchCancel(c.id); break;
    case K::Tap:
        // The frame between down and up lets the target see the finger held before it lifts. The
        // tap uses touch id 0, the same id a script can give to "down".
        m_target.touchDown(0, c.x, c.y);
        m_target.advanceFrames(1);
        m_target.touchUp(0, c.x, c.y);
        break;
    case K::Alert:
        if (!m_target.pressAlertButton(c.count)) return fail("no alert with a button " + std::to_string(c.count));
        break;
    case K::Text:
        if (!m_target.typeText(c.text)) return fail("no text field has the focus");
        break;
    case K::Key:
        if (!m_target.pressKey(c.text)) return fail("nothing took the key " + c.text);
        break;
    case K::Event: m_target.lifecycleEvent(c.text); break;
    case K::Open: m_target.openURL(c.text); break;
    case K::Drop: m_target.dropFile(c.text); break;
    case K::Screenshot:
        if (!m_target.screenshot(c.text)) return fail("could not write " + c.text);
        break;
    case K::Dump:
        if (!m_target.dump(c.text, m_out)) return fail("could not write " + c.text);
        break;
    case K::Quit:
        m_target.quit();
        // The only outcome with quit set; runAll stops reading when it sees it.
        return Outcome{true, true, {}};
    }
    return {};
}

ScriptRunner::Outcome ScriptRunner::runAll(std::istream& in, bool stopOnError)
{
    // Stays ok while no line fails. When errors do not stop the run, each failure replaces the one
    // before, so the last is returned at the end of the stream.
    Outcome last;
    for (std::string line; std::getline(in, line);) {
        Outcome o = runLine(line);
        if (!o.ok) {
            last = o;
            if (stopOnError) return o;
        }
        if (o.quit) return o;
    }
    return last;
}

} // namespace platform
