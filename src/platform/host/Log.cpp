/*
 * Formats a message of any length behind its function and line prefix, then hands it to the
 * installed sink or, without one, to standard error.
 */
#include "platform/host/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex g_sinkMutex;
std::function<void(const std::string&)> g_sink;

} // namespace

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void logLine(const char* function, int line, const char* format, ...)
{
    char prefix[256];
    std::snprintf(prefix, sizeof prefix, "%s [Line %d] ", function, line);

    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the second pass needs one of its own.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> body(n > 0 ? n + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(body.data(), body.size(), format, args);
    va_end(args);

    std::string text = std::string(prefix) + body.data();
    // Held while the sink runs, so a sink must not log or call setLogSink itself.
    std::lock_guard lock(g_sinkMutex);
    if (g_sink)
        g_sink(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace platform
