// One level's button on the level grid: its number or a lock, marks for
// completion (per mode), a hint solution and saved progress, and a small
// statistics line that cycles between stars, best time and best score.
#pragma once

#include "frame/ui/MenuButton.h"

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
    static constexpr int kNumberTag = 302, kCompleteTag = 303, kLockTag = 304, kCheatedTag = 305;
    static constexpr int kSilverTag = 306, kGoldTag = 307, kInProgressTag = 308;
    static constexpr int kStatsTag = 399, kStarsTag = 400;
    static constexpr int kFullStarTags[3] = {401, 402, 403};
    static constexpr int kEmptyStarTags[3] = {404, 405, 406};
    static constexpr int kTimeTag = 501, kScoreTag = 502;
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
    bool childVisible(int tag) const;
    engine::NodeRef statsNode() const { return getChildByTag(kStatsTag); }

    int m_levelID = 0;
    bool m_isLocked = true;
    std::weak_ptr<LevelButtonDelegate> m_delegate;
};
