// Shows alerts and forms one at a time, over every scene, in the order they
// were shown; the rest wait. Scripts and tests reach them through ModalInput.
#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/ModalInput.h"
#include "platform/ui/TextEntryForm.h"

#include <deque>
#include <memory>

namespace engine {
class Node;
}

namespace platform {

class AlertOverlay;

class AlertCenter final : public ModalInput {
public:
    static AlertCenter& shared();
    AlertCenter() = default;
    AlertCenter(const AlertCenter&) = delete;
    AlertCenter& operator=(const AlertCenter&) = delete;

    void enqueue(std::shared_ptr<AlertView> alert);
    void enqueue(std::shared_ptr<TextEntryForm> form);

    bool isShowing() const { return !m_queue.empty(); }
    std::size_t count() const { return m_queue.size(); }
    std::shared_ptr<AlertView> frontAlert() const;
    std::shared_ptr<TextEntryForm> frontForm() const;

    // ModalInput
    nlohmann::json alertsDump() const override;
    bool pressAlertButton(int index) override;
    bool typeText(const std::string& text) override;
    bool pressKey(const std::string& name) override;

    // Takes one alert away without an answer (a waiting popup whose wait ended).
    void remove(const std::shared_ptr<AlertView>& alert);
    void remove(const std::shared_ptr<TextEntryForm>& form);
    // Drops everything without calling delegates (tests, shutdown).
    void reset();
    // Redraws the form on screen after its text changed.
    void refresh();

private:
    struct Item {
        std::shared_ptr<AlertView> alert;
        std::shared_ptr<TextEntryForm> form;
    };

    void presentFront();
    void dismissAlert(int index);
    void closeForm();
    void removeOverlay();

    std::deque<Item> m_queue;
    std::shared_ptr<AlertOverlay> m_overlay;
    bool m_presented = false;
};

} // namespace platform
