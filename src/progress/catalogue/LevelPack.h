// One entry of the level-pack catalogue: the pack's levels, art, music,
// colours and leaderboard, as shipped in the bundle.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace progress {

// Holds one pack's settings behind plain getters and setters that check nothing, so whoever fills
// a pack is responsible for its values. Packs are passed around as shared pointers, and a setter
// call is therefore seen by each holder of the same pack. The level list is the one part that may
// be absent, and the id alone decides whether a pack counts as custom. A new pack starts with no
// list, id 0, empty strings and black colours until its setters are called.
class LevelPack;
using LevelPackRef = std::shared_ptr<LevelPack>;
using LevelPackList = std::vector<LevelPackRef>;

class LevelPack final {
public:
    // The player's own levels and downloaded shared levels.
    static constexpr std::uint32_t SavedLevelsPackID = 999;
    static constexpr std::uint32_t DownloadedLevelsPackID = 998;

    static LevelPackRef create() { return std::make_shared<LevelPack>(); }

    // An absent list and an empty one both count as 0; use levels() where the difference matters.
    int count() const { return m_levels ? static_cast<int>(m_levels->size()) : 0; }
    // False for a new pack, whose id is 0, so the answer is meaningful only after setLevelPackID.
    bool isCustom() const { return m_levelPackID == SavedLevelsPackID || m_levelPackID == DownloadedLevelsPackID; }

    // Level names for a normal pack, full file paths for the special packs.
    const std::optional<std::vector<std::string>>& levels() const { return m_levels; }
    // Replaces the whole list, and passing an empty optional removes it. Do not hold references to
    // single names across this call.
    void setLevels(std::optional<std::vector<std::string>> levels) { m_levels = std::move(levels); }

    // The text getters return references into the pack, so keep the pack alive, or copy the
    // string, for as long as it is used.
    const std::string& background() const { return m_background; }
    // Text setters take their argument by value and move it, so a temporary string is handed over
    // without a copy.
    void setBackground(std::string v) { m_background = std::move(v); }
    const std::string& cardBackground() const { return m_cardBackground; }
    void setCardBackground(std::string v) { m_cardBackground = std::move(v); }
    const std::string& thumbnail() const { return m_thumbnail; }
    void setThumbnail(std::string v) { m_thumbnail = std::move(v); }
    const std::string& card() const { return m_card; }
    void setCard(std::string v) { m_card = std::move(v); }
    const std::string& icon() const { return m_icon; }
    void setIcon(std::string v) { m_icon = std::move(v); }
    const std::string& title() const { return m_title; }
    void setTitle(std::string v) { m_title = std::move(v); }
    const std::string& music() const { return m_music; }
    void setMusic(std::string v) { m_music = std::move(v); }
    const std::string& leaderboard() const { return m_leaderboard; }
    void setLeaderboard(std::string v) { m_leaderboard = std::move(v); }

    engine::Color3B plandrelColor() const { return m_plandrelColor; }
    void setPlandrelColor(engine::Color3B c) { m_plandrelColor = c; }
    engine::Color3B groupColor() const { return m_groupColor; }
    void setGroupColor(engine::Color3B c) { m_groupColor = c; }
    bool useColor() const { return m_useColor; }
    void setUseColor(bool b) { m_useColor = b; }
    bool useNegativeLines() const { return m_useNegativeLines; }
    void setUseNegativeLines(bool b) { m_useNegativeLines = b; }
    std::uint32_t levelPackID() const { return m_levelPackID; }
    void setLevelPackID(std::uint32_t id) { m_levelPackID = id; }
    engine::Vec2 closeButtonOffset() const { return m_closeButtonOffset; }
    void setCloseButtonOffset(engine::Vec2 p) { m_closeButtonOffset = p; }

private:
    // Stays empty until setLevels supplies a list.
    std::optional<std::vector<std::string>> m_levels;
    std::string m_background, m_cardBackground, m_thumbnail, m_card, m_icon, m_title, m_music, m_leaderboard;
    engine::Color3B m_plandrelColor{0, 0, 0};
    engine::Color3B m_groupColor{0, 0, 0};
    bool m_useColor = false;
    bool m_useNegativeLines = false;
    // Matches neither special id, so a pack without an assigned id is treated as a normal one.
    std::uint32_t m_levelPackID = 0;
    engine::Vec2 m_closeButtonOffset{0, 0};
};

} // namespace progress
