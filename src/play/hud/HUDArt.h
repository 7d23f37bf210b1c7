// How the HUD's pieces get their pictures and labels: sheet frames and files
// under the device's names, labels in the game's fonts, and tablet or phone
// layout numbers. Missing art gives an empty node (logged), never a crash.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace play {

class HUDArt final {
public:
    HUDArt() = delete;

    static constexpr const char* kWhite24 = "myriadpro_white_24.fnt";
    static constexpr const char* kWhite28 = "myriadpro_white_28.fnt";
    static constexpr const char* kHeaderFont = "myriadpro_bold_greygb_border_60.fnt";
    static constexpr const char* kWellDoneFont = "myriadpro_white_36_bold.fnt";

    static bool tablet();
    static bool doubleDensity();
    // The tablet value or the phone value.
    static float dv(float tabletValue, float phoneValue) { return tablet() ? tabletValue : phoneValue; }
    // A phone x laid out for 480 points, moved for the 568-point phone.
    static float centredX(float tabletX, float phoneX);
    // The 30-point white font on tablets and double-density screens, else the 15-point one.
    static std::string font30();

    // A sprite of the sheet frame `name` (device name, atlas flag on).
    static engine::SpriteRef frame(const std::string& name);
    // A sprite of the picture file `name` (device name).
    static engine::SpriteRef file(const std::string& name);
    static void sharp(engine::Sprite& sprite);
    static void smooth(engine::Sprite& sprite);
    // A bitmap-font label; without the font, a label that only holds its text.
    static engine::LabelBMFontRef label(const std::string& text, const std::string& font,
                                        engine::Vec2 anchor = {0.5f, 0.5f});
    static float width(const engine::Node& node) { return node.boundingBox().size.width; }

    // The top of the tallest letters (capitals, accents, digits) a line in
    // `font` can show, for a label of that anchor standing at `y`, in its
    // parent's points.
    static float tallestLettersTop(const std::string& font, engine::Vec2 anchor, float y);
    // A big header's descenders reach down into the line below it: raises
    // `header` until its letters clear `top` by `gap` (no lower ever).
    static void raiseAbove(engine::Node& header, float top, float gap);
};

} // namespace play
