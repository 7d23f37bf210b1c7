// Diagnostics from the engine. Goes to standard error until the host routes
// it into its own log; the engine cannot see the platform layer.
#pragma once

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& message)>;

// Safe from any thread; an empty sink restores standard error.
void setLogSink(LogSink sink);
void log(const std::string& message);

} // namespace engine
