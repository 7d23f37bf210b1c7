// The texts and pictures of one game-mode card: its icon (or the lock), its
// title, the "current" marker, and either the mode's headlines or the stars
// still needed to open it. Built once; a cloud sync rebuilds the screen.
#pragma once

#include "engine/nodes/Node.h"

#include <string>
#include <vector>

class GameModeInfo;
using GameModeInfoRef = std::shared_ptr<GameModeInfo>;

class GameModeInfo final : public engine::Node {
public:
    static constexpr int kIconTag = 1;
    static constexpr int kTitleTag = 2;
    static constexpr int kCurrentLabelTag = 3;
    static constexpr int kCurrentMarkerTag = 4;
    static constexpr int kLockedStarsTag = 5;
    // Headline i carries the tag kFirstHeadlineTag + i.
    static constexpr int kFirstHeadlineTag = 10;

    static GameModeInfoRef infoWithTitle(const std::string& title, const std::string& icon,
                                         const std::vector<std::string>& headlines, bool isCurrent, bool isLocked,
                                         unsigned starsToUnlock);
    GameModeInfo() = default;
    void initWithTitle(const std::string& title, const std::string& icon, const std::vector<std::string>& headlines,
                       bool isCurrent, bool isLocked, unsigned starsToUnlock);

    bool isCurrent() const { return m_isCurrent; }
    bool isLocked() const { return m_isLocked; }
    unsigned starsToUnlock() const { return m_starsToUnlock; }

    std::string className() const override { return "GameModeInfo"; }
    void dumpState(nlohmann::json& state) const override;

private:
    bool m_isCurrent = false;
    bool m_isLocked = false;
    unsigned m_starsToUnlock = 0;
};
