// Usage reporting service. The desktop build keeps events locally: one JSON
// object per line in "analytics.jsonl" of the documents folder.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Event parameters in the order they were given (string keys and values).
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    virtual void setDebugLogging(bool enabled) = 0;
    virtual void startSession(const std::string& apiKey) = 0;
    // `parameters` null: the event is sent without a dictionary.
    virtual void logEvent(const std::string& name, const AnalyticsParameters* parameters) = 0;
    virtual void logError(const std::string& name, const std::string& message, const std::string& detail) = 0;

    // The service every caller reaches; a client that drops everything until
    // start-up installs the real one (tests install a recording fake).
    static AnalyticsClient& shared();
    static void setShared(std::unique_ptr<AnalyticsClient> client);
};

// The beta-testing client's checkpoints. The game never starts that client,
// so the default one drops them; tests can watch what would be passed.
class CheckpointClient {
public:
    virtual ~CheckpointClient() = default;
    virtual void passCheckpoint(const std::string& text) = 0;

    static CheckpointClient& shared();
    static void setShared(std::unique_ptr<CheckpointClient> client);
};

} // namespace platform
