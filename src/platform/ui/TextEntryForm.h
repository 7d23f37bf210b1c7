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
        // Shown greyed while the field is empty.
        std::string placeholder;
        // A small note beside the field (the characters left, say).
        std::string caption;
        // Typing that would pass the limit is refused whole instead of cut.
        bool refuseOverflow = false;
    };
    using Values = std::vector<std::string>;

    TextEntryForm(std::string title, std::vector<Field> fields, std::string confirmTitle, std::string cancelTitle);
    static std::shared_ptr<TextEntryForm> create(std::string title, std::vector<Field> fields,
                                                 std::string confirmTitle, std::string cancelTitle);

    void setConfirmEnabledRule(std::function<bool(const Values&)> rule) { m_enabledRule = std::move(rule); }
    void setOnConfirm(std::function<void(const Values&)> callback) { m_onConfirm = std::move(callback); }
    void setOnCancel(std::function<void()> callback) { m_onCancel = std::move(callback); }
    // Asked before a field's text changes, with the text it would have;
    // false refuses the change. Then told after every change.
    void setShouldChange(std::function<bool(std::size_t field, const std::string& newText)> rule)
    {
        m_shouldChange = std::move(rule);
    }
    void setOnChange(std::function<void(std::size_t field)> callback) { m_onChange = std::move(callback); }

    void setTitle(std::string title) { m_title = std::move(title); }
    void setConfirmTitle(std::string title) { m_confirmTitle = std::move(title); }
    void setCancelTitle(std::string title) { m_cancelTitle = std::move(title); }
    // Set by the owner, not typed: cut to the field's limit at a character boundary.
    void setFieldText(std::size_t index, const std::string& utf8);
    void setFieldCaption(std::size_t index, std::string caption);
    void setFieldPlaceholder(std::size_t index, std::string placeholder);
    void setFieldLabel(std::size_t index, std::string label);

    // Whole UTF-8 characters in a text (malformed bytes not counted).
    static std::size_t characterCount(const std::string& utf8);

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
    // is cut at the limit (or refused whole, as the field says); invalid
    // UTF-8 is dropped.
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
    std::function<bool(std::size_t, const std::string&)> m_shouldChange;
    std::function<void(std::size_t)> m_onChange;

    bool change(std::size_t index, std::string text);
};

} // namespace platform
