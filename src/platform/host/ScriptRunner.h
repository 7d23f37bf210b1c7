// Runs test-script lines against a target, one at a time, so a file and a
// line-by-line driver on standard input work the same way.
#pragma once

#include "platform/host/ScriptTarget.h"

#include <istream>
#include <ostream>
#include <string>

namespace platform {

class ScriptRunner final {
public:
    ScriptRunner(ScriptTarget& target, std::ostream& dumpOut) : m_target(target), m_out(dumpOut) {}

    struct Outcome {
        bool ok = true;
        bool quit = false;
        std::string error;  // with the line number
    };

    // One line (blank lines and comments do nothing).
    Outcome runLine(const std::string& line);
    // Every line of a stream; stops at the first error when `stopOnError`.
    Outcome runAll(std::istream& in, bool stopOnError);

    int linesRun() const { return m_lineNumber; }

private:
    ScriptTarget& m_target;
    std::ostream& m_out;
    int m_lineNumber = 0;
};

} // namespace platform
