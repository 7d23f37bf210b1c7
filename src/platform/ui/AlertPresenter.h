// The seam every game alert goes through: a title, a message and buttons,
// answered by the index of the button pressed (the cancel button, when there
// is one, is 0). The host's engine-drawn alerts implement it; tests install a
// recording fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AlertContent {
    std::string title;
    std::string message;
    std::string cancelButton;               // empty: no cancel button
    std::vector<std::string> otherButtons;  // after the cancel button
    int tag = 0;
    bool spinner = false;                   // a waiting popup: no buttons, an activity spinner
    float fontScale = 1.0f;                 // the texts' size against the system's

    // Cancel first, then the others: the index a press reports.
    std::vector<std::string> buttons() const;
};

class AlertPresenter {
public:
    using AlertId = std::uint64_t;
    // Called once with the pressed button's index; not called when the alert
    // is dismissed by its owner.
    using Answer = std::function<void(int buttonIndex)>;

    virtual ~AlertPresenter() = default;

    virtual AlertId show(AlertContent content, Answer answer) = 0;
    // Removes an alert without an answer (a waiting popup). Unknown ids are ignored.
    virtual void dismiss(AlertId id) = 0;

    // The engine-drawn alerts unless something else was installed.
    static AlertPresenter& shared();
    static void setShared(std::shared_ptr<AlertPresenter> presenter);
};

} // namespace platform
