/*
 * Holds a form's texts, focus and callbacks, and edits them by whole UTF-8 characters so that
 * limits and deletions never split one. Typing and backspace build the new text and pass it
 * through change(), which may refuse it and reports what it accepts. setFieldText() writes
 * directly instead. Confirming and cancelling only run the callbacks; closing the form is left to
 * the caller.
 */
#include "platform/ui/TextEntryForm.h"

#include "platform/ui/AlertCenter.h"

namespace platform {
namespace {

// Splits UTF-8 text into whole characters, dropping malformed bytes.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes follow as one
        // character. A stray continuation byte gives 0.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        if (!ok) {
            // Skips only this byte, so a valid character right after a broken one is still found.
            ++i;
            continue;
        }
        // Control characters never belong in a name.
        if (!(n == 1 && c < 0x20)) out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

TextEntryForm::TextEntryForm(std::string title, std::vector<Field> fields, std::string confirmTitle,
                             std::string cancelTitle)
    : m_title(std::move(title)), m_fields(std::move(fields)), m_confirmTitle(std::move(confirmTitle)),
      m_cancelTitle(std::move(cancelTitle))
{
}

std::shared_ptr<TextEntryForm> TextEntryForm::create(std::string title, std::vector<Field> fields,
                                                     std::string confirmTitle, std::string cancelTitle)
{
    return std::make_shared<TextEntryForm>(std::move(title), std::move(fields), std::move(confirmTitle),
                                           std::move(cancelTitle));
}

void TextEntryForm::show() { AlertCenter::shared().enqueue(shared_from_this()); }

TextEntryForm::Values TextEntryForm::values() const
{
    Values v;
    for (const auto& f : m_fields) v.push_back(f.text);
    return v;
}

// With no rule set the form can always be confirmed.
bool TextEntryForm::isConfirmEnabled() const { return !m_enabledRule || m_enabledRule(values()); }

std::size_t TextEntryForm::characterCount(const std::string& utf8) { return characters(utf8).size(); }

bool TextEntryForm::change(std::size_t index, std::string text)
{
    if (index >= m_fields.size() || text == m_fields[index].text) return false;
    // Asked with the whole proposed text before anything is stored, so a refusal leaves the field
    // as it was. m_onChange runs after the store and sees the new text.
    if (m_shouldChange && !m_shouldChange(index, text)) return false;
    m_fields[index].text = std::move(text);
    if (m_onChange) m_onChange(index);
    return true;
}

void TextEntryForm::typeText(const std::string& utf8)
{
    if (m_focus >= m_fields.size()) return;
    const Field& f = m_fields[m_focus];
    std::string text = f.text;
    std::size_t have = characters(f.text).size();
    const auto typed = characters(utf8);
    // With a limit of 5 and 4 characters present, typing 2 is refused outright here; other fields
    // take the first and drop the second.
    if (f.refuseOverflow && have + typed.size() > f.maxLength) return;
    for (const auto& ch : typed) {
        if (have >= f.maxLength) break;
        text += ch;
        ++have;
    }
    change(m_focus, std::move(text));
}

void TextEntryForm::backspace()
{
    if (m_focus >= m_fields.size()) return;
    auto chars = characters(m_fields[m_focus].text);
    if (chars.empty()) return;
    // Removes the last whole character, so one of several bytes goes in a single press.
    chars.pop_back();
    std::string text;
    for (const auto& c : chars) text += c;
    change(m_focus, std::move(text));
}

void TextEntryForm::setFieldText(std::size_t index, const std::string& utf8)
{
    if (index >= m_fields.size()) return;
    std::string text;
    std::size_t n = 0;
    for (const auto& ch : characters(utf8)) {
        if (n++ >= m_fields[index].maxLength) break;
        text += ch;
    }
    // Cut to the field's limit but stored without asking m_shouldChange or calling m_onChange, so
    // a callback may set a text without setting itself off again.
    m_fields[index].text = std::move(text);
}

void TextEntryForm::setFieldCaption(std::size_t index, std::string caption)
{
    if (index < m_fields.size()) m_fields[index].caption = std::move(caption);
}

void TextEntryForm::setFieldLabel(std::size_t index, std::string label)
{
    if (index < m_fields.size()) m_fields[index].label = std::move(label);
}

void TextEntryForm::setFieldPlaceholder(std::size_t index, std::string placeholder)
{
    if (index < m_fields.size()) m_fields[index].placeholder = std::move(placeholder);
}

void TextEntryForm::focusNext()
{
    // Wraps from the last field to the first; the check also keeps an empty form from dividing by
    // zero.
    if (!m_fields.empty()) m_focus = (m_focus + 1) % m_fields.size();
}

void TextEntryForm::focusField(std::size_t index)
{
    if (index < m_fields.size()) m_focus = index;
}

bool TextEntryForm::confirm()
{
    // The rule is checked here as well as on the button, so a confirm from any caller is refused
    // while it fails.
    if (!isConfirmEnabled()) return false;
    if (m_onConfirm) m_onConfirm(values());
    return true;
}

void TextEntryForm::cancel()
{
    if (m_onCancel) m_onCancel();
}

} // namespace platform
