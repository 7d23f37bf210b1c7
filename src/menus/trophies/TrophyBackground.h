// The trophy room's stage on a phone: one picture for the whole screen (the
// tablet takes the two-part background instead).
#pragma once

#include "engine/nodes/Sprite.h"

class TrophyBackground;
using TrophyBackgroundRef = std::shared_ptr<TrophyBackground>;

class TrophyBackground final : public engine::Sprite {
public:
    // At the window centre; an empty sprite when the picture is missing.
    static TrophyBackgroundRef background();
    // "trophies_background%@.jpg": "-hd5" on the 568-point phone, "-hd" on a
    // double-density screen, else nothing.
    static std::string pictureFile();
    TrophyBackground() = default;
    std::string className() const override { return "TrophyBackground"; }
};
