/*
 * Keeps alerts in the order they were shown and passes a button press to the newest, at the back
 * of the list; dismissing an alert removes it without calling its answer.
 */
#include "platform/AlertQueue.h"

#include <algorithm>

namespace platform {

AlertPresenter::AlertId AlertQueue::show(AlertSpec spec, Answer answer)
{
    AlertId id = m_nextId++;
    m_alerts.push_back({id, std::move(spec), std::move(answer)});
    return id;
}

void AlertQueue::dismiss(AlertId id)
{
    // An id already answered or dismissed matches nothing.
    std::erase_if(m_alerts, [id](const Entry& e) { return e.id == id; });
}

nlohmann::json AlertQueue::alertsDump() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : m_alerts)
        list.push_back({{"title", entry.spec.title}, {"message", entry.spec.message}, {"buttons", entry.spec.buttons()}});
    return list;
}

bool AlertQueue::pressAlertButton(int index)
{
    if (m_alerts.empty()) return false;
    const auto buttons = m_alerts.back().spec.buttons();
    // A bad index leaves the alert waiting.
    if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
    // Moved out first, because pop_back() destroys the element that holds the answer.
    Entry entry = std::move(m_alerts.back());
    m_alerts.pop_back();
    // The answer may show the next alert, so it runs after the entry is gone.
    if (entry.answer) entry.answer(index);
    return true;
}

} // namespace platform
