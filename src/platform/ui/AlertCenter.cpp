/*
 * Queues alerts and text forms together and shows the front one as an overlay. Each item holds
 * either an alert or a form, with the other pointer null. Touches and keys both end in
 * pressAlertButton, which takes the front item off the queue, presents the next and then reports
 * the result. Delegates may call back into the center at several points, so the code keeps its own
 * shared pointers and looks at the queue again after such calls.
 */
#include "platform/ui/AlertCenter.h"

#include "engine/base/Director.h"
#include "platform/ui/AlertOverlay.h"
#include "platform/ui/OverlayRoot.h"

namespace platform {

AlertCenter& AlertCenter::shared()
{
    static AlertCenter center;
    return center;
}

void AlertCenter::enqueue(std::shared_ptr<AlertView> alert)
{
    if (!alert) return;
    m_queue.push_back({std::move(alert), nullptr});
    // Only an item that finds the queue empty is presented here; later ones wait until the front
    // leaves.
    if (m_queue.size() == 1) presentFront();
}

void AlertCenter::enqueue(std::shared_ptr<TextEntryForm> form)
{
    if (!form) return;
    m_queue.push_back({nullptr, std::move(form)});
    if (m_queue.size() == 1) presentFront();
}

std::shared_ptr<AlertView> AlertCenter::frontAlert() const { return m_queue.empty() ? nullptr : m_queue.front().alert; }

std::shared_ptr<TextEntryForm> AlertCenter::frontForm() const
{
    return m_queue.empty() ? nullptr : m_queue.front().form;
}

void AlertCenter::presentFront()
{
    m_presented = false;
    if (m_queue.empty()) {
        removeOverlay();
        return;
    }
    // A copy, so that the alert or form stays alive if the delegate changes the queue during the
    // call.
    Item item = m_queue.front();
    AlertPresentation presentation;
    if (item.alert)
        if (auto d = item.alert->delegate()) d->willPresentAlertView(*item.alert, presentation);
    // The delegate may have dismissed or queued alerts meanwhile.
    if (m_queue.empty() || m_queue.front().alert != item.alert || m_queue.front().form != item.form) return;

    auto self = this;
    AlertOverlay::Handlers handlers;
    handlers.button = [self](int index) { self->pressAlertButton(index); };
    handlers.focusField = [self](std::size_t field) {
        // The form is looked up when the touch arrives instead of being captured, so a handler
        // that fires late finds the current front or nothing.
        if (auto f = self->frontForm()) {
            f->focusField(field);
            self->refresh();
        }
    };
    removeOverlay();
    m_overlay = item.alert ? AlertOverlay::createForAlert(*item.alert, presentation, handlers)
                           : AlertOverlay::createForForm(*item.form, handlers);
    OverlayRoot::get()->addChild(m_overlay, OverlayRoot::kAlertZ);
    m_presented = true;
}

void AlertCenter::removeOverlay()
{
    // Taken off at once: its menu must stop claiming touches now.
    if (m_overlay) m_overlay->removeFromParentAndCleanup(true);
    m_overlay.reset();
}

void AlertCenter::refresh()
{
    auto form = frontForm();
    if (!m_overlay || !form) return;
    // A form that the overlay was drawn for is updated in place; otherwise the overlay is built
    // anew.
    if (m_overlay->drawnFor(*form))
        m_overlay->updateForm(*form);
    else
        presentFront();
}

void AlertCenter::dismissAlert(int index)
{
    // Needs an alert at the front, which pressAlertButton has checked. The local pointer keeps it
    // alive for the last callback, after it has left the queue.
    std::shared_ptr<AlertView> alert = m_queue.front().alert;
    auto delegate = alert->delegate();
    if (delegate) delegate->clickedButtonAtIndex(*alert, index);
    // The alert leaves the screen before its delegate hears of the dismissal,
    // so an alert shown from that callback waits behind the ones queued.
    if (!m_queue.empty() && m_queue.front().alert == alert) m_queue.pop_front();
    presentFront();
    if (delegate) delegate->didDismissWithButtonIndex(*alert, index);
}

void AlertCenter::closeForm()
{
    if (!m_queue.empty() && m_queue.front().form) m_queue.pop_front();
    presentFront();
}

bool AlertCenter::pressAlertButton(int index)
{
    if (m_queue.empty()) return false;
    if (auto alert = m_queue.front().alert) {
        if (index < 0 || index >= static_cast<int>(alert->buttonTitles().size())) return false;
        dismissAlert(index);
        return true;
    }
    auto form = m_queue.front().form;
    if (index == 0) {
        // The form leaves the queue before its callback runs, so whatever that callback enqueues
        // is not held up by the form itself. Button 0 cancels and button 1 confirms.
        closeForm();
        form->cancel();
        return true;
    }
    if (index == 1) {
        // A disabled confirm button leaves the form open and reports the press as not handled.
        if (!form->isConfirmEnabled()) return false;
        closeForm();
        form->confirm();
        return true;
    }
    return false;
}

bool AlertCenter::typeText(const std::string& text)
{
    auto form = frontForm();
    if (!form) return false;
    form->typeText(text);
    refresh();
    return true;
}

bool AlertCenter::pressKey(const std::string& name)
{
    if (m_queue.empty()) return false;
    if (auto alert = m_queue.front().alert) {
        int buttons = static_cast<int>(alert->buttonTitles().size());
        // Escape works only if the cancel button is the first one; an alert without such a button
        // has to be answered by another key or a touch.
        if (name == "Escape" && alert->cancelButtonIndex() == 0) return pressAlertButton(0);
        // Return takes the last button, the one a player means by "OK".
        if (name == "Return" && buttons > 0) return pressAlertButton(buttons - 1);
        return false;
    }
    auto form = m_queue.front().form;
    if (name == "Escape") return pressAlertButton(0);
    // Goes through the same check as the button, so Return does nothing while confirming is
    // disabled.
    if (name == "Return") return pressAlertButton(1);
    if (name == "Tab") form->focusNext();
    else if (name == "Backspace") form->backspace();
    else return false;
    refresh();
    return true;
}

nlohmann::json AlertCenter::alertsDump() const
{
    // Lists the items in queue order, the shown one first. Title, message and buttons appear for
    // both kinds; only alerts carry a tag, and only forms carry fields and focus.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& item : m_queue) {
        nlohmann::json a;
        if (item.alert) {
            a["title"] = item.alert->title();
            a["message"] = item.alert->message();
            a["buttons"] = item.alert->buttonTitles();
            a["tag"] = item.alert->tag();
        } else {
            a["title"] = item.form->title();
            a["message"] = "";
            // Two plain strings in braces become a JSON array, while the name and value pairs
            // below become an object.
            a["buttons"] = {item.form->cancelTitle(), item.form->confirmTitle()};
            nlohmann::json fields = nlohmann::json::array();
            for (const auto& f : item.form->fields()) fields.push_back({{"label", f.label}, {"text", f.text}, {"placeholder", f.placeholder}, {"caption", f.caption}});
            a["fields"] = fields;
            a["focusedField"] = item.form->focusedField();
            a["confirmEnabled"] = item.form->isConfirmEnabled();
        }
        list.push_back(a);
    }
    return list;
}

void AlertCenter::remove(const std::shared_ptr<AlertView>& alert)
{
    if (!alert) return;
    // Noted before erasing, because afterwards the front is already another item. Removal tells no
    // delegate, and removing a waiting alert leaves the overlay alone.
    const bool front = !m_queue.empty() && m_queue.front().alert == alert;
    std::erase_if(m_queue, [&](const Item& item) { return item.alert == alert; });
    if (front) presentFront();
}

void AlertCenter::remove(const std::shared_ptr<TextEntryForm>& form)
{
    if (!form) return;
    const bool front = !m_queue.empty() && m_queue.front().form == form;
    // Takes out every entry of this form without calling its cancel or confirm.
    std::erase_if(m_queue, [&](const Item& item) { return item.form == form; });
    if (front) presentFront();
}

void AlertCenter::reset()
{
    // Empties the queue without reporting to any alert or form.
    m_queue.clear();
    removeOverlay();
    m_presented = false;
}

} // namespace platform
