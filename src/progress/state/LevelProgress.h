// A level left unfinished: one saved slot per game mode (the group poses and
// the play time) and the group that was selected.
#pragma once

#include "platform/data/Archivable.h"

#include "progress/state/GameMode.h"
#include "progress/state/PlandrelState.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class KeyedUnarchiver;
}

namespace progress {

class LevelProgress;
using LevelProgressRef = std::shared_ptr<LevelProgress>;

class LevelProgress final : public platform::Archivable {
public:
    static constexpr const char* kClassName = "LevelProgress";
    // Normal and Advanced levels have one group, Pro levels two or three.
    static constexpr std::size_t kMaxGroups = 3;

    static LevelProgressRef create() { return std::make_shared<LevelProgress>(); }

    // The current slot is the one of the live game state's mode.
    void saveProgressForCurrentGameMode(PlandrelStateList groups, float time);
    const std::optional<PlandrelStateList>& getSavedProgressForCurrentGameMode() const;
    float getSavedTimeForCurrentGameMode() const;
    bool hasProgressForCurrentGameMode() const;
    void resetProgressForCurrentGameMode();

    // The same for an explicit mode (any mode other than 2 or 3 is Normal).
    void saveProgressForGameMode(GameMode mode, PlandrelStateList groups, float time);
    const std::optional<PlandrelStateList>& getSavedProgressForGameMode(GameMode mode) const;
    float getSavedTimeForGameMode(GameMode mode) const;
    bool hasProgressForGameMode(GameMode mode) const;
    void resetProgressForGameMode(GameMode mode);

    // A saved slot is only usable with one to three groups, each with a
    // complete transform, and a finite time.
    static bool isUsableSlot(const std::optional<PlandrelStateList>& groups, float time);

    std::int32_t selectedGroupID() const { return m_selectedGroupID; }
    void setSelectedGroupID(std::int32_t group) { m_selectedGroupID = group; }

    float normalModeProgressTime() const { return m_normal.time; }
    void setNormalModeProgressTime(float t) { m_normal.time = t; }
    float advancedModeProgressTime() const { return m_advanced.time; }
    void setAdvancedModeProgressTime(float t) { m_advanced.time = t; }
    float proModeProgressTime() const { return m_pro.time; }
    void setProModeProgressTime(float t) { m_pro.time = t; }

    const std::optional<PlandrelStateList>& normalModeProgress() const { return m_normal.groups; }
    void setNormalModeProgress(std::optional<PlandrelStateList> g) { m_normal.groups = std::move(g); }
    const std::optional<PlandrelStateList>& advancedModeProgress() const { return m_advanced.groups; }
    void setAdvancedModeProgress(std::optional<PlandrelStateList> g) { m_advanced.groups = std::move(g); }
    const std::optional<PlandrelStateList>& proModeProgress() const { return m_pro.groups; }
    void setProModeProgress(std::optional<PlandrelStateList> g) { m_pro.groups = std::move(g); }

    // Archive coding under the class name.
    std::string archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<LevelProgress> initWithCoder(platform::KeyedUnarchiver& coder);

private:
    struct Slot {
        float time = 0.0f;
        std::optional<PlandrelStateList> groups;
    };
    Slot& slot(GameMode mode);
    const Slot& slot(GameMode mode) const;

    Slot m_normal;
    Slot m_advanced;
    Slot m_pro;
    std::int32_t m_selectedGroupID = 0;
};

} // namespace progress
