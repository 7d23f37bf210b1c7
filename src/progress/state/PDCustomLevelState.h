// The results of one level file of the player's own or downloaded levels,
// found by the file's path.
#pragma once

#include "platform/data/Archivable.h"

#include "progress/state/LevelResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class KeyedUnarchiver;
}

namespace progress {

class PDCustomLevelState;
using PDCustomLevelStateRef = std::shared_ptr<PDCustomLevelState>;

class PDCustomLevelState final : public platform::Archivable {
public:
    static constexpr const char* kClassName = "PDCustomLevelState";
    // The first two arguments exist for symmetry with catalogue levels and
    // are ignored.
    static PDCustomLevelStateRef levelWithID(std::uint32_t levelID, bool thatIsBlocked, bool andCompleted,
                                             std::uint32_t withScore);
    PDCustomLevelState() = default;
    PDCustomLevelState(const PDCustomLevelState&) = delete;
    PDCustomLevelState& operator=(const PDCustomLevelState&) = delete;

    int getStars() const { return m_result.getStars(); }
    int isLevelCompleted() const { return m_result.isLevelCompleted(); }
    // Custom levels keep no unfinished play, so there is nothing to clear.
    void completeLevel() {}

    LevelResult& result() { return m_result; }
    const LevelResult& result() const { return m_result; }

    const std::optional<std::string>& filename() const { return m_filename; }
    void setFilename(std::optional<std::string> path) { m_filename = std::move(path); }
    bool completed() const { return m_result.completed; }
    void setCompleted(bool b) { m_result.completed = b; }
    bool completedInAdvancedMode() const { return m_result.completedInAdvancedMode; }
    void setCompletedInAdvancedMode(bool b) { m_result.completedInAdvancedMode = b; }
    bool completedInProMode() const { return m_result.completedInProMode; }
    void setCompletedInProMode(bool b) { m_result.completedInProMode = b; }
    bool cheated() const { return m_result.cheated; }
    void setCheated(bool b) { m_result.cheated = b; }
    std::uint32_t completedCounter() const { return m_result.completedCounter; }
    void setCompletedCounter(std::uint32_t n) { m_result.completedCounter = n; }
    std::uint32_t score() const { return m_result.score; }
    void setScore(std::uint32_t s) { m_result.score = s; }
    float completeTime() const { return m_result.completeTime; }
    void setCompleteTime(float t) { m_result.completeTime = t; }

    // The archive keeps paths inside the documents folder relative to it;
    // other paths (and paths stored absolute by older files) stay as they are.
    static std::string storedPathForFilename(const std::string& path);
    static std::string filenameForStoredPath(const std::string& stored);

    // Archive coding under the class name.
    std::string archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<PDCustomLevelState> initWithCoder(platform::KeyedUnarchiver& coder);

private:
    std::optional<std::string> m_filename;
    LevelResult m_result;
};

} // namespace progress
