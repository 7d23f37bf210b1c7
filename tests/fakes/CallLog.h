// One ordered record of every call the recording fakes see, so a test can
// compare the order in which services were used.
#pragma once

#include <string>
#include <vector>

namespace fakes {

inline std::vector<std::string>& callLog()
{
    static std::vector<std::string> log;
    return log;
}

inline void recordCall(std::string call) { callLog().push_back(std::move(call)); }

} // namespace fakes
