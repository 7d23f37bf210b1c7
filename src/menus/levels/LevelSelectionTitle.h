// Where the level grid's title stands: at its spot in the layout, moved only
// as far as it must to keep its letters clear of the back button and of the
// grid's first row (its corner marks included), and shrunk only when the
// band between them is lower than the letters.
#pragma once

#include "engine/nodes/LabelBMFont.h"

class LevelSelectionTitle final {
public:
    LevelSelectionTitle() = delete;

    // Room kept between the letters and what they must clear, in points.
    static constexpr float kTabletGap = 6, kPhoneGap = 3;

    // `title` has its anchor set; `spot` is the layout's position, `back` the
    // back button's box and `rowTop` the top of the first row's marks, all in
    // the scene's points.
    static void place(engine::LabelBMFont& title, engine::Vec2 spot, const engine::Rect& back, float rowTop,
                      engine::Size window, float gap);
};
