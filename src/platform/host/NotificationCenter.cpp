/*
 * Keeps observers as shared entries in one list, guarded by a mutex that is never held while a
 * handler runs. Posting copies the matching entries under the lock, then checks each one's removed
 * flag just before calling it. Removal sets that flag as well as erasing the entry, which is how
 * it reaches a delivery already under way.
 */
#include "platform/host/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler)
{
    std::lock_guard lock(m_mutex);
    auto entry = std::make_shared<Entry>();
    entry->id = m_nextId++;
    entry->owner = owner;
    entry->name = name;
    entry->handler = std::move(handler);
    m_entries.push_back(entry);
    return entry->id;
}

// Marks before erasing because a delivery in progress may hold its own pointer to the entry and
// would otherwise still call it. The match runs under the lock, so it must not call back into the
// centre.
template <typename Match>
void NotificationCenter::removeWhere(Match match)
{
    std::lock_guard lock(m_mutex);
    for (auto& entry : m_entries)
        if (match(*entry)) entry->removed = true;
    std::erase_if(m_entries, [](const auto& entry) { return entry->removed; });
}

void NotificationCenter::removeObserver(const void* owner)
{
    removeWhere([&](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    removeWhere([&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::removeObserverById(ObserverId id)
{
    removeWhere([&](const Entry& e) { return e.id == id; });
}

void NotificationCenter::postNotification(const std::string& name, PlistValue userInfo, const void* object)
{
    // Working from a copy keeps the loop valid when a handler adds or removes observers and so
    // changes m_entries.
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries)
            if (entry->name == name) targets.push_back(entry);
    }
    const Notification notification{name, object, std::move(userInfo)};
    for (const auto& entry : targets) {
        {
            // The lock covers only the flag check; holding it through the call would deadlock a
            // handler that adds, removes or posts.
            std::lock_guard lock(m_mutex);
            if (entry->removed) continue;
        }
        // The entry (and its handler) stays alive through the call even if
        // the handler removes it.
        entry->handler(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [&](const auto& e) { return e->name == name; }));
}

} // namespace platform
