// A plate drawn under a label, as the label's own child: the browsers' texts
// stand on the wooden desk and on the levels' cards, where neither their
// grey title nor their white lines would read. Placing it again after the
// text changes makes it follow the new width.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"

#include <string>

class LabelPlate final {
public:
    LabelPlate() = delete;

    static constexpr int kTag = 9301;
    // Room around the text, in parts of the label's line height: left and
    // right, above and below.
    static constexpr float kSideMargin = 0.45f, kEndMargin = 0.1f;

    // Puts the sheet frame under the label's present text (or refits the one
    // already there); an empty text shows no plate.
    static engine::SpriteRef under(engine::LabelBMFont& label, const std::string& frameName,
                                   float sideMargin = kSideMargin);
    static engine::SpriteRef of(const engine::LabelBMFont& label);
};
