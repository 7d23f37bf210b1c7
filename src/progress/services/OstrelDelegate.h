// Optional listener of the rating prompt: told when the store cannot be
// reached, and asked whether a due prompt may show.
#pragma once

#include <string>

namespace progress {

class OstrelDelegate {
public:
    virtual ~OstrelDelegate() = default;
    virtual void OstrelCouldNotConnectToAppStore(const std::string& error) {}
    virtual bool OstrelShouldShouldPromptForRating() { return true; }
};

} // namespace progress
