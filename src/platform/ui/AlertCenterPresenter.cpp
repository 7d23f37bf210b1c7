/*
 * Turns each show() into an alert view queued in the alert centre, and keeps the view and its
 * relay in m_alerts under a fresh id until the alert is answered or dismissed. The view holds its
 * delegate only weakly, so that map entry is what keeps the relay alive to hear the press. A press
 * removes the entry and then calls the answer; dismiss() removes it and calls nothing.
 */
#include "platform/ui/AlertCenterPresenter.h"

namespace platform {

class AlertCenterPresenter::Relay final : public AlertViewDelegate {
public:
    Relay(AlertCenterPresenter& owner, AlertId id, Answer answer, float fontScale)
        : m_owner(owner), m_id(id), m_answer(std::move(answer)), m_fontScale(fontScale) {}
    void willPresentAlertView(AlertView&, AlertPresentation& presentation) override { presentation.fontScale = m_fontScale; }
    void didDismissWithButtonIndex(AlertView&, int buttonIndex) override
    {
        Answer answer = std::move(m_answer);
        AlertCenterPresenter& owner = m_owner;
        AlertId id = m_id;
        // This relay goes with its entry; nothing of it is touched afterwards.
        auto keep = owner.m_alerts[id].relay;
        // Erased before the answer runs, so a callback that shows or dismisses alerts finds this
        // one already gone.
        owner.m_alerts.erase(id);
        if (answer) answer(buttonIndex);
    }

private:
    AlertCenterPresenter& m_owner;
    AlertId m_id;
    Answer m_answer;
    float m_fontScale;
};

AlertPresenter::AlertId AlertCenterPresenter::show(AlertContent content, Answer answer)
{
    AlertId id = m_nextId++;
    auto relay = std::make_shared<Relay>(*this, id, std::move(answer), content.fontScale);
    auto view = AlertView::create(std::move(content.title), std::move(content.message), std::move(content.cancelButton),
                                  std::move(content.otherButtons), relay, content.tag);
    m_alerts[id] = {view, relay};
    m_center.enqueue(view);
    return id;
}

void AlertCenterPresenter::dismiss(AlertId id)
{
    auto it = m_alerts.find(id);
    if (it == m_alerts.end()) return;
    auto view = it->second.view;
    m_alerts.erase(it);
    m_center.remove(view);
}

} // namespace platform
