// The archive of unsent achievement reports on any bytes.
#include "FuzzInput.h"
#include "progress/services/AchievementCacheArchive.h"

// Input that decodes makes a second round: its records are archived again and the new bytes
// decoded, so the writer runs on unusual records too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto records = progress::AchievementCacheArchive::unarchive(fuzzing::bytesOf(data, size));
    if (records) {
        auto again = progress::AchievementCacheArchive::archive(records.value());
        if (again) (void)progress::AchievementCacheArchive::unarchive(again.value());
    }
    return 0;
}
