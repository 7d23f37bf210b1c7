// Alerts kept in order and answered through the host's modal input (scripts
// press "alert K"), without drawing anything: the stand-in until engine-drawn
// alerts are installed, and the default presenter.
#pragma once

#include "platform/AlertPresenter.h"
#include "platform/ModalInput.h"

#include <vector>

namespace platform {

class AlertQueue final : public AlertPresenter, public ModalInput {
public:
    AlertQueue() = default;
    AlertQueue(const AlertQueue&) = delete;
    AlertQueue& operator=(const AlertQueue&) = delete;

    AlertId show(AlertSpec spec, Answer answer) override;
    void dismiss(AlertId id) override;

    // ModalInput
    nlohmann::json alertsDump() const override;
    bool pressAlertButton(int index) override;
    bool typeText(const std::string&) override { return false; }
    bool pressKey(const std::string&) override { return false; }

    struct Entry {
        AlertId id = 0;
        AlertSpec spec;
        Answer answer;
    };
    const std::vector<Entry>& alerts() const { return m_alerts; }

private:
    std::vector<Entry> m_alerts;  // frontmost last
    AlertId m_nextId = 1;
};

} // namespace platform
