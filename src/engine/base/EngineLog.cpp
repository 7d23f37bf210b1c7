/*
 * Passes messages to the host's sink or, without one, to standard error. The mutex is held during
 * the sink call, so a sink must not call log or setLogSink.
 */
#include "engine/base/EngineLog.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
LogSink g_sink;
} // namespace

void setLogSink(LogSink sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void log(const std::string& message)
{
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(message);
        return;
    }
    std::fprintf(stderr, "engine: %s\n", message.c_str());
}

} // namespace engine
