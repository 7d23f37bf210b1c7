// The file of unsent achievement reports: a keyed archive (Foundation's
// layout) whose root is a dictionary from achievement id to achievement
// record. Our keyed archiver writes records and plain dictionaries but not
// a dictionary of records, so this one small shape is written and read here.
#pragma once

#include "platform/services/GameServiceTypes.h"
#include "platform/data/Result.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace progress {

class AchievementCacheArchive final {
public:
    using Records = std::map<std::string, platform::GameServiceAchievementRef>;

    static constexpr const char* kRootKey = "root";

    AchievementCacheArchive() = delete;

    static platform::Result<std::vector<std::uint8_t>> archive(const Records& records);
    // Anything that is not such an archive fails; entries that are not
    // achievement records are left out.
    static platform::Result<Records> unarchive(std::span<const std::uint8_t> bytes);
};

} // namespace progress
