// The plate under a trophy with its title and description: rises from below
// the window, and picks the big plate (stretched if need be) for long texts.
#pragma once

#include "engine/nodes/Sprite.h"

#include <string>

namespace play {

class TrophyTitle;
using TrophyTitleRef = std::shared_ptr<TrophyTitle>;

class TrophyTitle final : public engine::Sprite {
public:
    static constexpr int kTitleTag = 1;
    static constexpr int kCommentTag = 2;
    static constexpr int kBigPlateTag = 3;
    static constexpr int kNormalPlateTag = 4;
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kMoveRate = 0.5f;

    // Below the window at its centre, with the texts "Title" and "Comment".
    static TrophyTitleRef title();
    TrophyTitle() = default;

    void setHeaderText(const std::string& header, const std::string& commentText);
    void show(float delay);
    void hide(float delay);
    engine::Vec2 hiddenPosition() const;
    engine::Vec2 shownPosition() const;
    std::string className() const override { return "TrophyTitle"; }

private:
    void moveTo(float delay, engine::Vec2 to);
};

} // namespace play
