/*
 * Wraps one two-field platform form and turns its callbacks into delegate calls. Each edit passes
 * through shouldChangeText, which refuses or accepts it and updates the caption and the flag that
 * the confirm button's rule reads. Confirm and cancel both go through navigationBarButtonClicked,
 * which hands the typed names or the cancellation to the delegate. The delegate is held weakly, so
 * its owner must keep it alive while an answer is awaited.
 */
#include "editor/saving/PDEditorSaveLevelHDViewController.h"

#include "frame/text/LocalizationHelper.h"
#include "platform/ui/AlertCenter.h"

namespace {

std::string tr(const char* key) { return LocalizationHelper::localizeString(key); }

} // namespace

// Setup takes two steps because viewDidLoad calls weak_from_this, which yields an empty pointer
// until a shared_ptr owns the object. Run from the constructor, it would leave the form with
// callbacks that find no controller.
std::shared_ptr<PDEditorSaveLevelHDViewController> PDEditorSaveLevelHDViewController::controller(bool tablet)
{
    auto c = std::make_shared<PDEditorSaveLevelHDViewController>(tablet);
    c->viewDidLoad();
    return c;
}

PDEditorSaveLevelHDViewController::PDEditorSaveLevelHDViewController(bool tablet) : m_tablet(tablet)
{
    platform::TextEntryForm::Field level{"", "", kMaxCharacters};
    level.refuseOverflow = true;
    platform::TextEntryForm::Field author{"", "", kMaxCharacters};
    author.refuseOverflow = true;
    // The order of this list gives the fields their indices, so it must agree with kLevelNameField
    // (0) and kAuthorNameField (1).
    m_form = platform::TextEntryForm::create("", {level, author}, "", "");
}

void PDEditorSaveLevelHDViewController::viewDidLoad()
{
    m_form->setCancelTitle(tr("editor_save_level_cancel_button"));
    m_form->setConfirmTitle(tr("editor_save_level_save_button"));
    m_form->setTitle(tr("editor_save_level_title"));
    if (m_tablet) {
        // The phone form has no room for captions: its placeholders name the fields.
        m_form->setFieldLabel(kLevelNameField, tr("editor_save_level_levelname_label"));
        m_form->setFieldLabel(kAuthorNameField, tr("editor_save_level_authorname_label"));
        m_form->setFieldPlaceholder(kAuthorNameField, tr("editor_save_level_optional"));
    } else {
        m_form->setFieldPlaceholder(kLevelNameField, tr("editor_save_level_levelname_optional"));
        m_form->setFieldPlaceholder(kAuthorNameField, tr("editor_save_level_authorname_optional") + " (" +
                                                          tr("editor_save_level_optional") + ")");
    }
    updateCaption(kLevelNameField, 0);
    updateCaption(kAuthorNameField, 0);

    // The controller owns the form and the form keeps these callbacks, so capturing a shared_ptr
    // would make a cycle that frees neither.
    std::weak_ptr<PDEditorSaveLevelHDViewController> weak = weak_from_this();
    m_form->setShouldChange([weak](std::size_t field, const std::string& text) {
        auto self = weak.lock();
        return self && self->shouldChangeText(field, text);
    });
    // The rule ignores the values it is given and relies on m_saveEnabled, so code that changes
    // the level name has to update that flag as well.
    m_form->setConfirmEnabledRule([weak](const platform::TextEntryForm::Values&) {
        auto self = weak.lock();
        return self && self->m_saveEnabled;
    });
    m_form->setOnConfirm([weak](const platform::TextEntryForm::Values&) {
        if (auto self = weak.lock()) {
            // Cleared before the delegate hears of it, so a dismiss() from inside the delegate
            // returns at once and does not remove the form again.
            self->m_presented = false;
            self->navigationBarButtonClicked(kSaveButtonTag);
        }
    });
    m_form->setOnCancel([weak] {
        if (auto self = weak.lock()) {
            self->m_presented = false;
            self->navigationBarButtonClicked(kCancelButtonTag);
        }
    });
}

void PDEditorSaveLevelHDViewController::present()
{
    if (m_presented) return;
    m_presented = true;
    m_form->focusField(kLevelNameField);
    m_form->show();
}

void PDEditorSaveLevelHDViewController::dismiss()
{
    if (!m_presented) return;
    m_presented = false;
    platform::AlertCenter::shared().remove(m_form);
}

std::string PDEditorSaveLevelHDViewController::charactersLeftCaption(std::size_t used)
{
    // Subtracted as signed numbers: 5 used gives 15 left, and 25 would give -5, where unsigned
    // arithmetic would wrap to a huge count.
    const long long left = static_cast<long long>(kMaxCharacters) - static_cast<long long>(used);
    return LocalizationHelper::localizeFormat("editor_save_level_chars_left", {left});
}

void PDEditorSaveLevelHDViewController::updateCaption(std::size_t field, std::size_t used)
{
    m_form->setFieldCaption(field, charactersLeftCaption(used));
}

void PDEditorSaveLevelHDViewController::setLevelInfoName(const std::string& levelName, const std::string& authorName)
{
    m_form->setFieldText(kLevelNameField, levelName);
    // Counted from what the field now holds, not from the argument, so caption and Save state
    // match the form. An empty name shows 20 left and turns Save off.
    const std::size_t nameLength = platform::TextEntryForm::characterCount(m_form->fields()[kLevelNameField].text);
    updateCaption(kLevelNameField, nameLength);
    m_saveEnabled = nameLength != 0;
    m_form->setFieldText(kAuthorNameField, authorName);
    updateCaption(kAuthorNameField, platform::TextEntryForm::characterCount(m_form->fields()[kAuthorNameField].text));
    // The form may already be on screen, as when the saving-info step calls present() before
    // filling in the names.
    platform::AlertCenter::shared().refresh();
}

void PDEditorSaveLevelHDViewController::switchToSharingUI()
{
    m_form->setConfirmTitle(tr("editor_share_level_share_button"));
    m_form->setTitle(tr("editor_share_level_title"));
}

// A refused text changes nothing else: at 21 characters the caption and the Save state stay as
// they were, while 20 is accepted with 0 left. The author's name never affects Save.
bool PDEditorSaveLevelHDViewController::shouldChangeText(std::size_t field, const std::string& newText)
{
    const std::size_t length = platform::TextEntryForm::characterCount(newText);
    if (length > kMaxCharacters) return false;
    updateCaption(field, length);
    if (field == kLevelNameField) m_saveEnabled = length != 0;
    return true;
}

void PDEditorSaveLevelHDViewController::navigationBarButtonClicked(int tag)
{
    // This strong reference keeps the delegate alive through the call, even when it detaches
    // itself from the form while handling the answer.
    auto d = delegate();
    if (!d) return;
    if (tag == kSaveButtonTag) {
        const auto values = m_form->values();
        d->didFinishEnteringLevelName(values[kLevelNameField], values[kAuthorNameField], *this);
    } else if (tag == kCancelButtonTag) {
        d->canceledEnteringLevelNameInController(*this);
    }
}
