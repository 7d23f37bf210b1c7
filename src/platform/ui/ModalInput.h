// The modal pieces drawn over the scene (alerts, text-entry forms) as the
// host and its scripts see them: what is showing, and input aimed at it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform {

class ModalInput {
public:
    virtual ~ModalInput() = default;

    // The alerts and forms waiting, the one on screen first:
    // [{"title", "message", "buttons": [...]}] (forms add "fields" and "confirmEnabled").
    virtual nlohmann::json alertsDump() const = 0;
    // Presses button `index` (0 = cancel) of the alert on screen; false when none.
    virtual bool pressAlertButton(int index) = 0;
    // Typed text and named keys (Return, Escape, Tab, Backspace) for the focused form.
    virtual bool typeText(const std::string& text) = 0;
    virtual bool pressKey(const std::string& name) = 0;
};

} // namespace platform
