// A plate drawn under a label, for a text whose font was made for another
// ground than the one it stands on: the theme menu's grey title over the dim,
// the white theme names over the dimmed editor, the browsers' texts on the
// wooden desk and on the levels' cards. Each caller gives its own margins.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "frame/ui/PDUIElement.h"

#include <string>

class LabelPlate final {
public:
    LabelPlate() = delete;

    static constexpr int kTag = 9101;

    // What the plate wraps: the glyphs alone, or the label's whole line with
    // the room above and below the glyphs.
    enum class Fit { Letters, Line };
    // How far the plate reaches past what it wraps, in parts of that box's
    // height: left and right, above and below.
    struct Margins {
        float sides;
        float ends;
    };

    // The sheet frame `frameName` as the label's own child, under its present
    // text, so the label's scale shrinks both alike; placing it again after the
    // text changes refits the plate already there. A label that draws nothing
    // shows no plate.
    static engine::SpriteRef under(engine::LabelBMFont& label, const std::string& frameName, Fit fit,
                                   Margins margins);
    // The same plate in an element for the label's parent, where it may stand
    // under other nodes that are drawn before the label (shown and hidden with
    // the parent's elements). Null when the label draws nothing.
    static PDUIElementRef standUnder(const engine::LabelBMFont& label, const std::string& frameName, Fit fit,
                                     Margins margins);
    // The plate `under` laid, if any.
    static engine::SpriteRef of(const engine::LabelBMFont& label);
};
