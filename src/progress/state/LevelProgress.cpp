/*
 * Keeps unfinished play in three independent slots, one per game mode, and moves them to and from
 * a keyed archive. The methods that take a mode reach their data through slot(), and the
 * current-mode methods ask GameData for the mode and forward to them. On loading, each slot is
 * checked by isUsableSlot and cleared as a whole when its groups or time cannot be used, so one
 * bad slot does not cost the player the other two.
 */
#include "progress/state/LevelProgress.h"

#include "progress/catalogue/GameData.h"

#include <cmath>

namespace progress {

LevelProgress::Slot& LevelProgress::slot(GameMode mode)
{
    // The default branch takes whatever is neither Pro nor Advanced, so a reference to a real slot
    // comes back for any mode.
    switch (effectiveGameMode(mode)) {
    case kGameModePro: return m_pro;
    case kGameModeAdvanced: return m_advanced;
    default: return m_normal;
    }
}

const LevelProgress::Slot& LevelProgress::slot(GameMode mode) const
{
    // The cast lets both overloads share one switch. The other overload only picks a member, and
    // the result leaves here as const again.
    return const_cast<LevelProgress*>(this)->slot(mode);
}

void LevelProgress::saveProgressForGameMode(GameMode mode, PlandrelStateList groups, float time)
{
    Slot& s = slot(mode);
    // Groups and time are replaced together and not checked here. An empty list is stored as
    // given, but hasProgressForGameMode then reports no progress.
    s.groups = std::move(groups);
    s.time = time;
}

const std::optional<PlandrelStateList>& LevelProgress::getSavedProgressForGameMode(GameMode mode) const
{
    return slot(mode).groups;
}

float LevelProgress::getSavedTimeForGameMode(GameMode mode) const { return slot(mode).time; }

bool LevelProgress::hasProgressForGameMode(GameMode mode) const
{
    const Slot& s = slot(mode);
    // A time of exactly zero counts as no progress even with groups present: one group at 0.0
    // gives false, at 0.5 true.
    return s.groups && !s.groups->empty() && s.time > 0.0f;
}

void LevelProgress::resetProgressForGameMode(GameMode mode)
{
    // The selected group belongs to no single mode, so it keeps its value here.
    Slot& s = slot(mode);
    s.time = 0.0f;
    s.groups.reset();
}

void LevelProgress::saveProgressForCurrentGameMode(PlandrelStateList groups, float time)
{
    saveProgressForGameMode(GameData::currentGameMode(), std::move(groups), time);
}

const std::optional<PlandrelStateList>& LevelProgress::getSavedProgressForCurrentGameMode() const
{
    return getSavedProgressForGameMode(GameData::currentGameMode());
}

float LevelProgress::getSavedTimeForCurrentGameMode() const
{
    return getSavedTimeForGameMode(GameData::currentGameMode());
}

bool LevelProgress::hasProgressForCurrentGameMode() const
{
    return hasProgressForGameMode(GameData::currentGameMode());
}

void LevelProgress::resetProgressForCurrentGameMode()
{
    resetProgressForGameMode(GameData::currentGameMode());
}

bool LevelProgress::isUsableSlot(const std::optional<PlandrelStateList>& groups, float time)
{
    // The time is tested first, so a NaN or infinite time makes even a slot without groups
    // unusable.
    if (!std::isfinite(time)) return false;
    if (!groups) return true; // an empty slot is fine
    if (groups->empty() || groups->size() > kMaxGroups) return false;
    // One null entry or one unusable matrix rejects the whole list; it is not shortened to the
    // groups that remain.
    for (const auto& g : *groups)
        if (!g || !g->hasUsableMatrix()) return false;
    return true;
}

} // namespace progress

#include "progress/state/ArchiveValues.h"

namespace progress {

namespace {
// These strings are part of the saved format. Encoding and decoding must share them, and a renamed
// key would no longer find the values in existing archives.
constexpr const char* kNormalTimeKey = "normalModeProgressTime";
constexpr const char* kAdvancedTimeKey = "advancedModeProgressTime";
constexpr const char* kProTimeKey = "proModeProgressTime";
constexpr const char* kSelectedGroupKey = "selectedGroupID";
constexpr const char* kNormalKey = "normalModeProgress";
constexpr const char* kAdvancedKey = "advancedModeProgress";
constexpr const char* kProKey = "proModeProgress";

void encodeSlot(platform::KeyedArchiver& coder, const char* key, const std::optional<PlandrelStateList>& groups)
{
    // An absent list writes no key, which keeps "never saved" apart from a saved list.
    if (groups) coder.encodeObjects(key, *groups, platform::KeyedArchiver::Container::Mutable);
}

// A slot that cannot be restored as it stands counts as never saved.
void decodeSlot(platform::KeyedUnarchiver& coder, const char* key, const char* timeKey, float& time,
                std::optional<PlandrelStateList>& groups)
{
    bool wrongEntries = false;
    groups = ArchiveValues::decodeRecords<PlandrelState>(coder, key, &wrongEntries);
    time = coder.decodeFloat(timeKey);
    if (wrongEntries || !LevelProgress::isUsableSlot(groups, time)) {
        // Both fields are cleared together, so that no play time is left behind without the group
        // poses it belongs to.
        groups.reset();
        time = 0.0f;
    }
}

} // namespace

void LevelProgress::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeFloat(kNormalTimeKey, m_normal.time);
    coder.encodeFloat(kAdvancedTimeKey, m_advanced.time);
    coder.encodeFloat(kProTimeKey, m_pro.time);
    coder.encodeInt32(kSelectedGroupKey, m_selectedGroupID);
    encodeSlot(coder, kNormalKey, m_normal.groups);
    encodeSlot(coder, kAdvancedKey, m_advanced.groups);
    encodeSlot(coder, kProKey, m_pro.groups);
}

std::shared_ptr<LevelProgress> LevelProgress::initWithCoder(platform::KeyedUnarchiver& coder)
{
    auto progress = create();
    decodeSlot(coder, kNormalKey, kNormalTimeKey, progress->m_normal.time, progress->m_normal.groups);
    decodeSlot(coder, kAdvancedKey, kAdvancedTimeKey, progress->m_advanced.time, progress->m_advanced.groups);
    decodeSlot(coder, kProKey, kProTimeKey, progress->m_pro.time, progress->m_pro.groups);
    progress->m_selectedGroupID = coder.decodeInt32(kSelectedGroupKey);
    return progress;
}

} // namespace progress
