// Builds and merges the cloud "achievements" dictionary: one flag per
// achievement name. A flag set on any device stays set: the dictionary we
// write keeps every flag the store already holds, and before the game
// service's achievements are known we write nothing at all.
#pragma once

#include "platform/data/PlistValue.h"
#include "progress/cloud/CloudLocalState.h"

#include <optional>

namespace progress {

class PDCloudAchievementsHandler final {
public:
    static PDCloudAchievementsHandler& sharedHandler();
    PDCloudAchievementsHandler(const PDCloudAchievementsHandler&) = delete;
    PDCloudAchievementsHandler& operator=(const PDCloudAchievementsHandler&) = delete;

    // remote: the dictionary the store holds now (none when it holds none).
    // None when there is nothing worth writing.
    std::optional<platform::PlistValue> getAchievementsFromLocal(const CloudLocalState& local,
                                                                 const platform::PlistValue& remote = {}) const;
    void setAchievementsFromRemote(const platform::PlistValue& remote, CloudLocalState& local) const;

private:
    PDCloudAchievementsHandler() = default;
};

} // namespace progress
