// Where a screen's big title stands: at its spot in the layout, moved only
// as far as it must to keep its letters (and a plate hung on the label) clear of the back button and of
// what lies below it (a grid's first row, the pack pages), and shrunk only
// when the band between them is lower than the letters.
#pragma once

#include "engine/nodes/LabelBMFont.h"

#include <vector>

class ScreenTitle final {
public:
    ScreenTitle() = delete;

    // Room kept between the letters and what they must clear, in points.
    static constexpr float kTabletGap = 6, kPhoneGap = 3;

    // `title` has its anchor and its largest scale set (the layout's fitting);
    // `spot` is the layout's position, `back` the back button's box and
    // `below` the boxes of what lies under the title (only those across its
    // width count), all in the scene's points.
    static void place(engine::LabelBMFont& title, engine::Vec2 spot, const engine::Rect& back,
                      const std::vector<engine::Rect>& below, engine::Size window, float gap);
};
