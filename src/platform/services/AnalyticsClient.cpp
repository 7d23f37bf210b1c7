/*
 * Holds the process-wide analytics and checkpoint clients in two slots. Each starts with a silent
 * client that drops what it gets; setShared() puts another in its place and destroys the previous
 * one, so a reference from shared() must not be kept across that call.
 */
#include "platform/services/AnalyticsClient.h"

namespace platform {
namespace {

class SilentAnalyticsClient final : public AnalyticsClient {
public:
    void setDebugLogging(bool) override {}
    void startSession(const std::string&) override {}
    void logEvent(const std::string&, const AnalyticsParameters*) override {}
    void logError(const std::string&, const std::string&, const std::string&) override {}
};

class SilentCheckpointClient final : public CheckpointClient {
public:
    void passCheckpoint(const std::string&) override {}
};

std::unique_ptr<AnalyticsClient>& analyticsSlot()
{
    // Built on first use, so calls from other static initialisers also find a client.
    static std::unique_ptr<AnalyticsClient> client = std::make_unique<SilentAnalyticsClient>();
    return client;
}

std::unique_ptr<CheckpointClient>& checkpointSlot()
{
    static std::unique_ptr<CheckpointClient> client = std::make_unique<SilentCheckpointClient>();
    return client;
}

} // namespace

AnalyticsClient& AnalyticsClient::shared() { return *analyticsSlot(); }

void AnalyticsClient::setShared(std::unique_ptr<AnalyticsClient> client)
{
    // Null brings back the silent client, which lets shared() dereference without a check.
    analyticsSlot() = client ? std::move(client) : std::make_unique<SilentAnalyticsClient>();
}

CheckpointClient& CheckpointClient::shared() { return *checkpointSlot(); }

void CheckpointClient::setShared(std::unique_ptr<CheckpointClient> client)
{
    checkpointSlot() = client ? std::move(client) : std::make_unique<SilentCheckpointClient>();
}

} // namespace platform
