// The marks a level shows on its button (completion per mode, a hint
// solution, saved progress) and its statistics line, which cycles between
// stars, best time and best score. Laid on any node, so the level grid's
// buttons and the custom-level browser's thumbnails look and behave alike.
#pragma once

#include "engine/base/Math.h"
#include "engine/nodes/Node.h"

#include <nlohmann/json_fwd.hpp>

class LevelMarks final {
public:
    static constexpr int kCompleteTag = 303, kCheatedTag = 305, kSilverTag = 306, kGoldTag = 307, kInProgressTag = 308;
    static constexpr int kStatsTag = 399, kStarsTag = 400;
    static constexpr int kFullStarTags[3] = {401, 402, 403};
    static constexpr int kEmptyStarTags[3] = {404, 405, 406};
    static constexpr int kTimeTag = 501, kScoreTag = 502;

    LevelMarks() = delete;

    // The marks, all hidden, with `origin` as the corner they are placed
    // from (the button's lower left); the in-progress mark only when asked.
    static void addMarks(engine::Node& node, engine::Vec2 origin, bool withInProgress);
    static void markAsCompletedInMode(engine::Node& node, int mode);
    static void markAsCheated(engine::Node& node);
    static void markAsInProgress(engine::Node& node);
    static void clearMarks(engine::Node& node);
    // Full stars fill from the right; other counts than 1 to 3 show none.
    static void showStars(engine::Node& node, int stars);
    static void setLevelTime(engine::Node& node, float seconds);
    static void setScore(engine::Node& node, unsigned score);
    // Stars -> time -> score -> stars; nothing when none of them shows.
    static void toggleStats(engine::Node& node);
    static void dumpMarks(const engine::Node& node, nlohmann::json& state);
};
