// Test double of the analytics client: keeps every event and error in order.
#pragma once

#include "fakes/CallLog.h"
#include "platform/services/AnalyticsClient.h"

#include <optional>
#include <string>
#include <vector>

namespace fakes {

struct RecordedEvent {
    std::string name;
    std::optional<platform::AnalyticsParameters> parameters;
};

class RecordingAnalyticsClient final : public platform::AnalyticsClient {
public:
    struct Log {
        std::vector<RecordedEvent> events;
        std::vector<std::string> errors;
        std::vector<std::string> sessions;
    };

    // The log outlives the client, which the shared slot owns.
    explicit RecordingAnalyticsClient(Log& log) : m_log(log) {}

    // Installs a recording client as the shared one and returns its log.
    static Log& install()
    {
        static Log log;
        log = Log{};
        platform::AnalyticsClient::setShared(std::make_unique<RecordingAnalyticsClient>(log));
        return log;
    }

    void setDebugLogging(bool on) override { recordCall(std::string("analytics.debugLogging ") + (on ? "1" : "0")); }
    void startSession(const std::string& apiKey) override
    {
        recordCall("analytics.startSession " + apiKey);
        m_log.sessions.push_back(apiKey);
    }
    void logEvent(const std::string& name, const platform::AnalyticsParameters* parameters) override
    {
        recordCall("analytics.event " + name);
        m_log.events.push_back({name, parameters ? std::optional(*parameters) : std::nullopt});
    }
    void logError(const std::string& name, const std::string& message, const std::string&) override
    {
        m_log.errors.push_back(name + ": " + message);
    }

private:
    Log& m_log;
};

} // namespace fakes
