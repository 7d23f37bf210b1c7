/*
 * Stores an achievement as two keyed values, reads it back, and registers the reader under the
 * class name so an unarchiver can rebuild the record.
 */
#include "platform/GameServiceTypes.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

namespace platform {

namespace {
// Writer and reader share these keys; a changed key would no longer find values in existing
// archives.
constexpr const char* kIdentifierKey = "identifier";
constexpr const char* kPercentKey = "percentComplete";
} // namespace

void GameServiceAchievement::encodeWithCoder(KeyedArchiver& coder) const
{
    coder.encodeString(kIdentifierKey, identifier);
    coder.encodeDouble(kPercentKey, percentComplete);
}

std::shared_ptr<GameServiceAchievement> GameServiceAchievement::initWithCoder(KeyedUnarchiver& coder)
{
    auto record = std::make_shared<GameServiceAchievement>();
    // A missing identifier gives an empty string, not a failed record.
    record->identifier = coder.decodeString(kIdentifierKey).value_or("");
    record->percentComplete = coder.decodeDouble(kPercentKey);
    return record;
}

void GameServiceAchievement::registerArchiveClass()
{
    KeyedUnarchiver::registerClass(kClassName, [](KeyedUnarchiver& coder) -> std::shared_ptr<Archivable> {
        return initWithCoder(coder);
    });
}

} // namespace platform
