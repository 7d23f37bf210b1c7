// Sets (or clears) environment variables for one test and restores them.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Each call of set() records the value it replaces, and the destructor puts the recorded values
// back.
class EnvironmentOverride final {
public:
    EnvironmentOverride() = default;
    ~EnvironmentOverride()
    {
        // Newest first: if a variable is set twice, the value from before the first call is
        // restored last and stays.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    // nullopt clears the variable.
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Copied before the change, since setenv may invalidate the pointer getenv returned.
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
