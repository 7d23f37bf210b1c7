// The desktop analytics client: appends each event and error report as one
// JSON line to a file, so a session's usage can be read back.
#pragma once

#include "platform/services/AnalyticsClient.h"

#include <mutex>
#include <string>

namespace platform {

class JsonlAnalyticsClient final : public AnalyticsClient {
public:
    explicit JsonlAnalyticsClient(std::string path);

    void setDebugLogging(bool enabled) override { m_debug = enabled; }
    void startSession(const std::string& apiKey) override;
    void logEvent(const std::string& name, const AnalyticsParameters* parameters) override;
    void logError(const std::string& name, const std::string& message, const std::string& detail) override;

    const std::string& path() const { return m_path; }

private:
    void appendLine(const std::string& line);

    std::string m_path;
    bool m_debug = false;
    bool m_started = false;
    std::mutex m_mutex;  // error reports may come from a crash handler's thread
};

} // namespace platform
