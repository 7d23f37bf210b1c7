/*
 * Builds alerts with their buttons in one list, in the order presses are numbered, and queues them
 * with the shared alert centre.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/AlertCenter.h"

namespace platform {

AlertView::AlertView(std::string title, std::string message, std::vector<std::string> buttons, bool hasCancel,
                     std::weak_ptr<AlertViewDelegate> delegate, int tag)
    : m_title(std::move(title)), m_message(std::move(message)), m_buttons(std::move(buttons)),
      m_hasCancel(hasCancel), m_delegate(std::move(delegate)), m_tag(tag)
{
}

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message, std::string cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles,
                                             std::weak_ptr<AlertViewDelegate> delegate, int tag)
{
    std::vector<std::string> buttons;
    // Read before the title is moved away. With a cancel title and two others the indices are 0, 1
    // and 2; without it the others are 0 and 1.
    bool hasCancel = !cancelButtonTitle.empty();
    if (hasCancel) buttons.push_back(std::move(cancelButtonTitle));
    for (auto& b : otherButtonTitles) buttons.push_back(std::move(b));
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(buttons), hasCancel,
                                       std::move(delegate), tag);
}

// The queue shares ownership, so the alert must already belong to a shared_ptr, as one from
// create() does.
void AlertView::show() { AlertCenter::shared().enqueue(shared_from_this()); }

} // namespace platform
