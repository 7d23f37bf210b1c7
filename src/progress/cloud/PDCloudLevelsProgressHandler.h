// Builds the cloud "levelsProgress" dictionary from the local level records
// and merges another device's into them: the best time and score win, a
// completion is never lost, a level is never blocked again.
#pragma once

#include "platform/data/PlistValue.h"
#include "progress/cloud/CloudLocalState.h"

namespace progress {

class PDCloudLevelsProgressHandler final {
public:
    static constexpr const char* kLevelPacksKey = "levelPacks";
    static constexpr const char* kLevelPackNumberKey = "levelPackNumber";
    static constexpr const char* kLevelPackIdKey = "levelPackId";
    static constexpr const char* kLevelsKey = "levels";
    static constexpr const char* kBlockedKey = "blocked";
    static constexpr const char* kCompletedKey = "completed";
    static constexpr const char* kCompletedAdvancedKey = "completedAdvanced";
    static constexpr const char* kCompletedInProKey = "completedInPro";
    static constexpr const char* kCheatedKey = "cheated";
    static constexpr const char* kScoreKey = "score";
    static constexpr const char* kLevelIDKey = "levelID";
    static constexpr const char* kLevelNumberKey = "levelNumber";
    static constexpr const char* kCompleteTimeKey = "completeTime";
    static constexpr const char* kCompletedCounterKey = "completedCounter";

    static PDCloudLevelsProgressHandler& sharedHandler();

    PDCloudLevelsProgressHandler(const PDCloudLevelsProgressHandler&) = delete;
    PDCloudLevelsProgressHandler& operator=(const PDCloudLevelsProgressHandler&) = delete;

    platform::PlistValue getLevelsProgressFromLocal(const CloudLocalState& local) const;
    void setLevelsProgressFromRemote(const platform::PlistValue& remote, CloudLocalState& local) const;

    // The same on plain records.
    static platform::PlistValue buildLevelsProgress(const std::vector<CloudPackRecord>& packs);
    static void mergeLevelsProgress(const platform::PlistValue& remote, std::vector<CloudPackRecord>& packs);

    static CloudPackRecord* getLevelPackStateByLevelPackID(std::vector<CloudPackRecord>& packs, std::int64_t id);
    static CloudLevelRecord* getLevelStateByLevelID(CloudPackRecord& pack, std::int64_t levelID);
    // 1 when remote is smaller, -1 when larger, 0 when equal.
    static int compareRemoteCompletionTime(float remote, float local);
    static int compareRemoteScore(std::int64_t remote, std::int64_t local);
    // Merges one remote level dictionary into a local record. Values that are
    // missing or of the wrong kind leave the local ones as they are.
    static void compareRemoteLevelProgress(const platform::PlistValue& remote, CloudLevelRecord& local);

private:
    PDCloudLevelsProgressHandler() = default;
};

} // namespace progress
