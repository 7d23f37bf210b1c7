/*
 * Builds bitmap-font labels and adjusts their size and place. Creation goes through the device
 * font swap first, and the sprite variant then shrinks, centres and attaches each label it could
 * make. The remaining helpers change a label that already exists: one moves it onto the pixel grid
 * using the box of its drawn letters, another searches for a narrower wrap width. They keep no
 * state, so the result depends on the label's present scale, position and width.
 */
#include "frame/text/BitmapLabelHelper.h"

#include "frame/ui/DeviceKind.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kLargeWhiteFont = "myriadpro_white_30pts.fnt";
constexpr const char* kSmallWhiteFont = "myriadpro_white_15pts.fnt";

} // namespace

// The name is compared whole, so any other font file passes through unchanged.
std::string BitmapLabelHelper::fontForCurrentDevice(const std::string& fntFile)
{
    // An older phone's screen is half the size; the 30-point font would be huge.
    if (fntFile == kLargeWhiteFont && !DeviceKind::isTablet() && !DeviceKind::isRetina())
        return kSmallWhiteFont;
    return fntFile;
}

engine::LabelBMFontRef BitmapLabelHelper::createLabelWithFont(const std::string& fntFile, const std::string& text,
                                                              engine::Vec2 anchor)
{
    auto label = engine::LabelBMFont::create(text, fontForCurrentDevice(fntFile));
    if (label) label->setAnchorPoint(anchor);
    return label;
}

std::vector<engine::LabelBMFontRef> BitmapLabelHelper::createLabelWithFont(const std::string& fntFile,
                                                                           const std::string& text,
                                                                           engine::Vec2 anchor,
                                                                           const std::vector<engine::NodeRef>& sprites)
{
    std::vector<engine::LabelBMFontRef> labels;
    for (const auto& sprite : sprites) {
        // Null sprites and failed labels are skipped, so the result can be shorter than the input
        // and its indexes need not match the sprites.
        if (!sprite) continue;
        auto label = createLabelWithFont(fntFile, text, anchor);
        if (!label) continue;
        engine::Size box = sprite->boundingBox().size;
        resizeLabel(*label, box);
        positionLabel(*label, box);
        sprite->addChild(label);
        labels.push_back(label);
    }
    return labels;
}

void BitmapLabelHelper::resizeLabel(engine::Node& label, float width)
{
    float current = label.boundingBox().size.width;
    // The test for a positive width keeps an empty label out of the division below.
    if (width < current && current > 0) {
        // The box already includes the present scale, so scale the scale.
        float factor = width / current;
        // With scale 0.5, a present box of 200 and a target of 100, the factor is 0.5 and the new
        // scale 0.25.
        label.setScaleX(label.getScaleX() * factor);
        // Copies the X scale just set, so a label with unequal scales comes out uniform when it is
        // shrunk.
        label.setScaleY(label.getScaleX());
    }
}

void BitmapLabelHelper::alignToPixels(engine::Node& label, engine::Vec2 parentOrigin)
{
    const float pixelsPerPoint = DeviceKind::isRetina() ? 2.0f : 1.0f;
    // The distance in points to the nearest whole pixel: 10.3 points at 2 pixels a point is 20.6
    // pixels, which rounds to 21 and gives a move of 0.2 points.
    auto nudge = [pixelsPerPoint](float points) {
        const float pixels = points * pixelsPerPoint;
        return (std::round(pixels) - pixels) / pixelsPerPoint;
    };
    // The letters' corner, not the box's: a label's box may hold a margin
    // that is no whole number of pixels.
    engine::Vec2 corner = label.boundingBox().origin;
    if (auto text = dynamic_cast<const engine::LabelBMFont*>(&label)) {
        const engine::Rect letters = lettersBox(*text);
        // The letters' box is measured at scale 1, so its offset is scaled before it joins the
        // corner, which is in the parent's space.
        corner = corner + engine::Vec2(letters.minX() * label.getScaleX(), letters.minY() * label.getScaleY());
    }
    label.setPosition(label.getPositionX() + nudge(parentOrigin.x + corner.x),
                      label.getPositionY() + nudge(parentOrigin.y + corner.y));
}

// Bisects the wrap width, using the label's height as the measure of its line count. `fits` holds
// a width that does not make the label taller than it was, `tooNarrow` one that does, or 0 at the
// start. From 256 it tries 128; if that adds a line it tries 192, and after eight steps the two
// are 1 point apart.
void BitmapLabelHelper::balanceLines(engine::LabelBMFont& label)
{
    // Halvings of the wrap width: a point or two.
    constexpr int kSteps = 8;
    const float wrap = label.getWidth();
    const float height = label.getContentSize().height;
    // A label without a wrap width, or without any visible width, has nothing to balance.
    if (wrap <= 0 || label.getContentSize().width <= 0) return;
    float fits = wrap, tooNarrow = 0;
    for (int i = 0; i < kSteps; ++i) {
        const float tried = (fits + tooNarrow) / 2;
        label.setWidth(tried);
        (label.getContentSize().height > height ? tooNarrow : fits) = tried;
    }
    // The last width tried may have been too narrow, so the best known one is set again.
    label.setWidth(fits);
}

void BitmapLabelHelper::resizeLabel(engine::Node& label, engine::Size box, float sizePercent)
{
    // Just the box's width counts: a box 100 wide at 0.84 allows 84, whatever its height.
    resizeLabel(label, box.width * sizePercent);
}

engine::Rect BitmapLabelHelper::lettersBox(const engine::LabelBMFont& label)
{
    const auto& glyphs = label.layout().glyphs;
    if (glyphs.empty()) return {};
    // Starts from the first glyph and not from zero, which would stretch the box to the label's
    // origin.
    float x0 = glyphs.front().quad.minX(), x1 = glyphs.front().quad.maxX();
    float y0 = glyphs.front().quad.minY(), y1 = glyphs.front().quad.maxY();
    for (const auto& g : glyphs) {
        x0 = std::min(x0, g.quad.minX());
        x1 = std::max(x1, g.quad.maxX());
        y0 = std::min(y0, g.quad.minY());
        y1 = std::max(y1, g.quad.maxY());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void BitmapLabelHelper::positionLabel(engine::Node& label, engine::Size box)
{
    label.setPosition(box.width / 2.0f, box.height / 2.0f);
}

engine::LabelBMFontRef BitmapLabelHelper::createMultilineLabelWithFont(const std::string& fntFile,
                                                                       engine::TextAlignment alignment, float width,
                                                                       const std::string& text)
{
    return engine::LabelBMFont::create(text, fontForCurrentDevice(fntFile), width, alignment);
}
