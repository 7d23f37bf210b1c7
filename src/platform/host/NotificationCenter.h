// The process-wide notification centre: observers by name, each with an
// owner token, called synchronously in the order they registered. Observers
// may remove themselves or others while a notification is being delivered;
// a removed observer is not called again, not even later in that delivery.
#pragma once

#include "platform/data/PlistValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, when it gives one
    PlistValue userInfo;           // a dictionary, or none
};

class NotificationCenter final {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = std::uint64_t;

    static NotificationCenter& shared();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The owner is any token the observer removes itself by (usually this).
    ObserverId addObserver(const void* owner, const std::string& name, Handler handler);
    // Every observation of the owner, of one name of the owner, or one by id.
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void removeObserverById(ObserverId id);

    // Observers added during the delivery are first called by the next post.
    void postNotification(const std::string& name, PlistValue userInfo = {}, const void* object = nullptr);

    std::size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        ObserverId id = 0;
        const void* owner = nullptr;
        std::string name;
        Handler handler;
        bool removed = false;  // read and written under m_mutex
    };

    template <typename Match>
    void removeWhere(Match match);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    ObserverId m_nextId = 1;
};

} // namespace platform
