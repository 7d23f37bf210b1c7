// The one diagnostic log: every line starts with the emitting function's name
// and source line, "%s [Line %d] ", then the message.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace platform {

void logLine(const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Tests can capture the lines; pass nullptr to go back to standard error.
void setLogSink(std::function<void(const std::string&)> sink);

} // namespace platform

#define PDLog(...) ::platform::logLine(__func__, __LINE__, __VA_ARGS__)
