// One level's button on the level grid: its number or a lock, marks for
// completion (per mode), a hint solution and saved progress, and a small
// statistics line that cycles between stars, best time and best score.
#pragma once

#include "frame/ui/MenuButton.h"
#include "menus/levels/LevelMarks.h"

#include <memory>

class LevelButtonDelegate {
public:
    virtual ~LevelButtonDelegate() = default;
    virtual void levelButtonClicked(int levelID) = 0;
};

class LevelButton;
using LevelButtonRef = std::shared_ptr<LevelButton>;

class LevelButton final : public MenuButton {
public:
    static constexpr int kNumberTag = 302, kLockTag = 304;
    static constexpr int kCompleteTag = LevelMarks::kCompleteTag, kCheatedTag = LevelMarks::kCheatedTag;
    static constexpr int kSilverTag = LevelMarks::kSilverTag, kGoldTag = LevelMarks::kGoldTag;
    static constexpr int kInProgressTag = LevelMarks::kInProgressTag;
    static constexpr int kStatsTag = LevelMarks::kStatsTag, kStarsTag = LevelMarks::kStarsTag;
    static constexpr int kTimeTag = LevelMarks::kTimeTag, kScoreTag = LevelMarks::kScoreTag;
    static constexpr const char* kImage = "level_button.png";

    static LevelButtonRef buttonWithID(int levelID);
    using MenuButton::MenuButton;
    void initWithID(int levelID);

    void markAsLocked();
    void markAsUnlocked();
    void markAsCompletedInMode(int mode);
    void markAsCheated();
    void markAsInProgress();
    // Back to a locked button's look; locking itself is kept as it was.
    void clearMarks();

    void showStars(int stars);
    void setLevelTime(float seconds);
    void setScore(unsigned score);
    void toggleStats();

    // The top of its face and corner marks (shown or not), in its own space.
    float marksTop() const;

    int getLevelID() const { return m_levelID; }
    bool isLocked() const { return m_isLocked; }
    void setDelegate(std::weak_ptr<LevelButtonDelegate> delegate) { m_delegate = std::move(delegate); }

    void activate() override;

    std::string className() const override { return "LevelButton"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void setChildVisible(int tag, bool visible);

    int m_levelID = 0;
    bool m_isLocked = true;
    std::weak_ptr<LevelButtonDelegate> m_delegate;
};
