// Builds and merges the cloud "trophies" dictionary: fifteen flags that only
// ever switch on.
#pragma once

#include "platform/data/PlistValue.h"
#include "progress/cloud/CloudLocalState.h"

#include <array>
#include <string_view>

namespace progress {

// Converts the trophy flags to a dictionary with one named entry per trophy and merges such a
// dictionary into the local state. The position in the key table ties a name to its trophy id,
// "facebook" being 1 and "halloween" 15, so reordering the table would assign stored flags to
// other trophies.
class PDCloudTrophiesHandler final {
public:
    // Key of trophy id - 1.
    static constexpr std::array<std::string_view, kCloudTrophyCount> kTrophyKeys = {
        "facebook", "tutorial", "architecture", "hitech", "medieval", "military", "space", "tech",
        "transport", "allpacks", "xmas", "animals", "recommendation", "music", "halloween",
    };

    static PDCloudTrophiesHandler& sharedHandler();
    PDCloudTrophiesHandler(const PDCloudTrophiesHandler&) = delete;
    PDCloudTrophiesHandler& operator=(const PDCloudTrophiesHandler&) = delete;

    platform::PlistValue getTrophiesFromLocal(const CloudLocalState& local) const;
    void setTrophiesFromRemote(const platform::PlistValue& remote, CloudLocalState& local) const;

    static platform::PlistValue buildTrophies(const CloudTrophies& trophies);

private:
    PDCloudTrophiesHandler() = default;
};

} // namespace progress
