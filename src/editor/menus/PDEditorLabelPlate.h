// A plate laid under a label's letters: for a text whose font was made for
// another ground than the one it stands on (the theme menu's grey title over
// the dim, the white theme names over the dimmed editor).
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "frame/ui/PDUIElement.h"

#include <string>

class PDEditorLabelPlate final {
public:
    PDEditorLabelPlate() = delete;

    static constexpr int kPlateTag = 9101;
    // How far the plate reaches past the letters on every side, in shares of
    // their height: clear of the ring of pixels a reader sees around them.
    static constexpr float kMargin = 0.3f;

    // The sheet frame `frame` as the label's own child, under its letters and
    // fading with it; a plate laid before is replaced. Null when the label
    // draws no letters.
    static engine::SpriteRef layUnder(engine::LabelBMFont& label, const std::string& frame);
    // The same plate in an element for the label's parent, where it may stand
    // under other nodes that are drawn before the label (shown and hidden with
    // the parent's elements). Null when the label draws no letters.
    static PDUIElementRef standUnder(const engine::LabelBMFont& label, const std::string& frame);
};
