// A system-style alert: a title (may hold a line break), a message, a cancel
// button at index 0 and the other buttons after it, and a tag. Shown through
// the alert centre, which draws it over the scene and queues several.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AlertView;

// How the alert's texts are drawn; the delegate may change it before the
// alert appears (some alerts shrink their font in long languages).
struct AlertPresentation {
    float fontScale = 1.0f;
};

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void willPresentAlertView(AlertView& alert, AlertPresentation& presentation) {}
    virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}
};

class AlertView final : public std::enable_shared_from_this<AlertView> {
public:
    // An empty cancel title means no cancel button: the others then start at 0.
    static std::shared_ptr<AlertView> create(std::string title, std::string message, std::string cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {},
                                             std::weak_ptr<AlertViewDelegate> delegate = {}, int tag = 0);

    // Queues the alert with the shared alert centre.
    void show();

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Buttons in index order (the cancel button first when there is one).
    const std::vector<std::string>& buttonTitles() const { return m_buttons; }
    int cancelButtonIndex() const { return m_hasCancel ? 0 : -1; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { m_delegate = std::move(delegate); }

    AlertView(std::string title, std::string message, std::vector<std::string> buttons, bool hasCancel,
              std::weak_ptr<AlertViewDelegate> delegate, int tag);

private:
    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttons;
    bool m_hasCancel;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    int m_tag;
};

} // namespace platform
