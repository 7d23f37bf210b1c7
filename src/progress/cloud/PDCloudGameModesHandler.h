// Builds and merges the cloud "gameModes" dictionary: unlocked modes and
// shown hints only ever switch on; the current mode goes through the
// game-mode screen's rule (held back while a level is played).
#pragma once

#include "platform/data/PlistValue.h"
#include "progress/cloud/CloudLocalState.h"

namespace progress {

class PDCloudGameModesHandler final {
public:
    static constexpr const char* kAdvModeUnlockedKey = "advModeUnlocked";
    static constexpr const char* kProModeUnlockedKey = "proModeUnlocked";
    static constexpr const char* kProHintDisplayedKey = "proHintDisplayed";
    static constexpr const char* kModesHintDisplayedKey = "modesHintDisplayed";
    static constexpr const char* kCurrentModeKey = "currentMode";

    static PDCloudGameModesHandler& sharedHandler();
    PDCloudGameModesHandler(const PDCloudGameModesHandler&) = delete;
    PDCloudGameModesHandler& operator=(const PDCloudGameModesHandler&) = delete;

    platform::PlistValue getGameModesFromLocal(const CloudLocalState& local) const;
    void setGameModesFromRemote(const platform::PlistValue& remote, CloudLocalState& local) const;

    static platform::PlistValue buildGameModes(const CloudGameModes& modes);

private:
    PDCloudGameModesHandler() = default;
};

} // namespace progress
