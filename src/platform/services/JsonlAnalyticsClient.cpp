#include "platform/services/JsonlAnalyticsClient.h"

#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace platform {

JsonlAnalyticsClient::JsonlAnalyticsClient(std::string path) : m_path(std::move(path)) {}

void JsonlAnalyticsClient::startSession(const std::string& apiKey)
{
    // The key identifies the edition to the service; it is not written out.
    m_started = !apiKey.empty();
    if (m_debug) PDLog("analytics session started");
}

void JsonlAnalyticsClient::logEvent(const std::string& name, const AnalyticsParameters* parameters)
{
    nlohmann::ordered_json line;
    line["name"] = name;
    if (parameters) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *parameters) params[key] = value;
        line["parameters"] = params;
    }
    appendLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonlAnalyticsClient::logError(const std::string& name, const std::string& message, const std::string& detail)
{
    nlohmann::ordered_json line;
    line["error"] = name;
    line["message"] = message;
    if (!detail.empty()) line["detail"] = detail;
    appendLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonlAnalyticsClient::appendLine(const std::string& line)
{
    std::lock_guard lock(m_mutex);
    // One write per line in append mode, so a crash never leaves half a line
    // in the middle of the file.
    std::FILE* f = std::fopen(m_path.c_str(), "ab");
    if (!f) return;
    std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

} // namespace platform
