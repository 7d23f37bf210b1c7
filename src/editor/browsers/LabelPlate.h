// A plate drawn under a label, as the label's own child: the browsers' texts
// stand on the wooden desk and on the levels' cards, where neither their
// grey title nor their white lines would read. The plate follows the text's
// width whenever it is fitted again.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"

#include <string>

class LabelPlate final {
public:
    LabelPlate() = delete;

    static constexpr int kTag = 9301;
    // Room around the text, in parts of the label's line height.
    static constexpr float kSideMargin = 0.45f, kEndMargin = 0.1f;

    // Puts the sheet frame under the label (or refits the one already there).
    static engine::SpriteRef under(engine::LabelBMFont& label, const std::string& frameName);
    // Sizes the plate to the label's present text; hides it for an empty one.
    static void fit(engine::LabelBMFont& label);
    static engine::SpriteRef of(const engine::LabelBMFont& label);
};
