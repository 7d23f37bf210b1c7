// A modal form of text fields (the level's name and author, say) with a
// length limit per field, a rule for when its confirm button is enabled, and
// confirm and cancel callbacks. Shown through the alert centre.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TextEntryForm final : public std::enable_shared_from_this<TextEntryForm> {
public:
    struct Field {
        std::string label;
        std::string text;
        std::size_t maxLength = 32;  // in characters, not bytes
    };
    using Values = std::vector<std::string>;

    TextEntryForm(std::string title, std::vector<Field> fields, std::string confirmTitle, std::string cancelTitle);
    static std::shared_ptr<TextEntryForm> create(std::string title, std::vector<Field> fields,
                                                 std::string confirmTitle, std::string cancelTitle);

    void setConfirmEnabledRule(std::function<bool(const Values&)> rule) { m_enabledRule = std::move(rule); }
    void setOnConfirm(std::function<void(const Values&)> callback) { m_onConfirm = std::move(callback); }
    void setOnCancel(std::function<void()> callback) { m_onCancel = std::move(callback); }

    // Queues the form with the shared alert centre.
    void show();

    const std::string& title() const { return m_title; }
    const std::vector<Field>& fields() const { return m_fields; }
    Values values() const;
    const std::string& confirmTitle() const { return m_confirmTitle; }
    const std::string& cancelTitle() const { return m_cancelTitle; }
    std::size_t focusedField() const { return m_focus; }
    bool isConfirmEnabled() const;

    // Editing, as keys and typing reach the form. Typing past a field's limit
    // is cut at the limit; invalid UTF-8 is dropped.
    void typeText(const std::string& utf8);
    void backspace();
    void focusNext();
    void focusField(std::size_t index);
    // Returns whether the form is done (and so closes).
    bool confirm();
    void cancel();

private:
    std::string m_title;
    std::vector<Field> m_fields;
    std::string m_confirmTitle;
    std::string m_cancelTitle;
    std::size_t m_focus = 0;
    std::function<bool(const Values&)> m_enabledRule;
    std::function<void(const Values&)> m_onConfirm;
    std::function<void()> m_onCancel;
};

} // namespace platform
