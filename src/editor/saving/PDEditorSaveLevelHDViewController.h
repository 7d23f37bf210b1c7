// The form in which the author names a level: a level name (required) and
// an author name (optional), at most 20 characters each, counted as
// characters, with a count of the characters left beside each field. It is
// the platform's text-entry form; the saving-info and sharing-info steps
// present it and hear its two buttons.
#pragma once

#include "platform/ui/TextEntryForm.h"

#include <memory>
#include <string>

class PDEditorSaveLevelHDViewController;

class PDEditorSaveLevelHDViewControllerDelegate {
public:
    virtual ~PDEditorSaveLevelHDViewControllerDelegate() = default;
    virtual void didFinishEnteringLevelName(const std::string& levelName, const std::string& authorName,
                                            PDEditorSaveLevelHDViewController& controller) = 0;
    virtual void canceledEnteringLevelNameInController(PDEditorSaveLevelHDViewController& controller) = 0;
};

class PDEditorSaveLevelHDViewController final : public std::enable_shared_from_this<PDEditorSaveLevelHDViewController> {
public:
    static constexpr std::size_t kMaxCharacters = 20;
    static constexpr std::size_t kLevelNameField = 0;
    static constexpr std::size_t kAuthorNameField = 1;
    // Bar buttons by tag.
    static constexpr int kCancelButtonTag = 1;
    static constexpr int kSaveButtonTag = 2;

    // The tablet form (placeholder on the author field only) or the phone
    // form (placeholders on both).
    static std::shared_ptr<PDEditorSaveLevelHDViewController> controller(bool tablet);
    explicit PDEditorSaveLevelHDViewController(bool tablet);

    // Titles, captions and placeholders in the current language.
    void viewDidLoad();
    // Shows the form over the game (the level-name field has the focus).
    void present();
    // Takes the form off the screen without an answer.
    void dismiss();
    bool isPresented() const { return m_presented; }

    void setLevelInfoName(const std::string& levelName, const std::string& authorName);
    void switchToSharingUI();

    // The text-field delegate: whether a field may take `newText`.
    bool shouldChangeText(std::size_t field, const std::string& newText);
    void navigationBarButtonClicked(int tag);

    void setDelegate(std::weak_ptr<PDEditorSaveLevelHDViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<PDEditorSaveLevelHDViewControllerDelegate> delegate() const { return m_delegate.lock(); }

    bool isSaveEnabled() const { return m_saveEnabled; }
    const platform::TextEntryForm& form() const { return *m_form; }
    static std::string charactersLeftCaption(std::size_t used);

private:
    void updateCaption(std::size_t field, std::size_t used);

    bool m_tablet;
    bool m_saveEnabled = false;
    bool m_presented = false;
    std::shared_ptr<platform::TextEntryForm> m_form;
    std::weak_ptr<PDEditorSaveLevelHDViewControllerDelegate> m_delegate;
};
