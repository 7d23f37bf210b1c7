// Bitmap-font labels with the game's default anchor, the one font swapped on
// small screens, and fitting to a width or a box (shrinking only).
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

class BitmapLabelHelper final {
public:
    BitmapLabelHelper() = delete;

    static constexpr engine::Vec2 kDefaultAnchor{0.5f, 0.64f};
    static constexpr float kDefaultBoxPercent = 0.84f;

    // The font a label really uses on this device: the 30-point white font
    // becomes the 15-point one on a phone without a retina screen.
    static std::string fontForCurrentDevice(const std::string& fntFile);

    // Null when the font cannot be read.
    static engine::LabelBMFontRef createLabelWithFont(const std::string& fntFile, const std::string& text,
                                                      engine::Vec2 anchor = kDefaultAnchor);
    // One label per sprite, fitted into 0.84 of its width, centred in it and
    // added as its child ("andPlaceItInCenterOfSprites"). Returns the labels.
    static std::vector<engine::LabelBMFontRef> createLabelWithFont(const std::string& fntFile, const std::string& text,
                                                                   engine::Vec2 anchor,
                                                                   const std::vector<engine::NodeRef>& sprites);

    // Shrinks (both axes) so the bounding box is no wider than `width`; a label
    // that already fits keeps its scale.
    static void resizeLabel(engine::Node& label, float toFitIntoWidth);
    static void resizeLabel(engine::Node& label, engine::Size toFitIntoBoundingBox,
                            float sizePercent = kDefaultBoxPercent);
    // In the centre of a parent of that size.
    static void positionLabel(engine::Node& label, engine::Size inCenterOfBoundingBox);
    // Moves the label by less than half a pixel so its lower-left corner (a
    // text's: that of its letters) lands on a whole screen pixel;
    // `parentOrigin` is where its parent's origin lands, in points. A label
    // between pixels draws every stroke smeared over two, which small text on
    // a screen of one pixel a point cannot spare; only a label at its font's
    // own size maps its letters pixel for pixel so.
    static void alignToPixels(engine::Node& label, engine::Vec2 parentOrigin = {0, 0});

    // The box of the glyphs a label draws (not its line's height, which has
    // room above and below them), in its own space at scale 1; empty for no glyphs.
    static engine::Rect lettersBox(const engine::LabelBMFont& label);

    // Narrows a wrapped label to the least width that keeps its number of
    // lines, so its lines come out of even length instead of a long line over
    // one word.
    static void balanceLines(engine::LabelBMFont& label);

    // A word-wrapping label of that width and alignment, with the same font swap.
    static engine::LabelBMFontRef createMultilineLabelWithFont(const std::string& fntFile,
                                                               engine::TextAlignment alignment, float width,
                                                               const std::string& text);
};
