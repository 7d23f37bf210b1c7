/*
 * Lays a sheet picture behind a bitmap label in one of two ways. The plate either becomes the
 * label's own child, measured in the label's space and refitted on each call, or goes into a
 * separate element with its box converted to the parent's space. Both ways measure the text first
 * and show no plate when the box has no area.
 */
#include "editor/widgets/LabelPlate.h"

#include "frame/text/BitmapLabelHelper.h"
#include "menus/common/MenuArt.h"

namespace {

// The box the plate wraps, in the label's own space at scale 1; empty when
// the label draws nothing.
engine::Rect wrapped(const engine::LabelBMFont& label, LabelPlate::Fit fit)
{
    if (fit == LabelPlate::Fit::Letters) return BitmapLabelHelper::lettersBox(label);
    if (label.getString().empty()) return {};
    const engine::Size line = label.getContentSize();
    return {0, 0, line.width, line.height};
}

bool drawsNothing(const engine::Rect& box) { return box.size.width <= 0 || box.size.height <= 0; }

// Stretches the plate's picture over `box` and its margins, centred on it;
// false when the picture is missing.
bool fit(engine::Sprite& plate, const engine::Rect& box, LabelPlate::Margins margins)
{
    const engine::Size picture = plate.getContentSize();
    if (picture.width <= 0 || picture.height <= 0) return false;
    plate.setAnchorPoint({0.5f, 0.5f});
    plate.setPosition(box.midX(), box.midY());
    // Both margins are parts of the box's height, so a longer text keeps the same rim. A 100 by 20
    // box with sides 0.5 and ends 0.25 over a 60 by 30 picture gives scales (100 + 20) / 60 = 2
    // and 1.5 * 20 / 30 = 1.
    plate.setScaleX((box.size.width + 2 * margins.sides * box.size.height) / picture.width);
    plate.setScaleY((1 + 2 * margins.ends) * box.size.height / picture.height);
    return true;
}

} // namespace

engine::SpriteRef LabelPlate::under(engine::LabelBMFont& label, const std::string& frameName, Fit fit,
                                    Margins margins)
{
    auto plate = of(label);
    if (!plate) {
        plate = MenuArt::sheetSprite(frameName);
        label.addChild(plate, -1, kTag);
    }
    const engine::Rect box = wrapped(label, fit);
    plate->setVisible(!drawsNothing(box));
    // The parameter `fit` hides the helper of that name here, hence the `::`.
    if (plate->isVisible()) ::fit(*plate, box, margins);
    return plate;
}

PDUIElementRef LabelPlate::standUnder(const engine::LabelBMFont& label, const std::string& frameName, Fit fit,
                                      Margins margins)
{
    const engine::Rect own = wrapped(label, fit);
    if (drawsNothing(own)) return nullptr;
    // The box in the parent's space (labels here are not turned).
    const engine::Vec2 anchor = label.getAnchorPointInPoints();
    const float sx = label.getScaleX(), sy = label.getScaleY();
    const engine::Vec2 at = label.getPosition();
    // A label at (200, 100) with scale 0.5, anchor point (40, 10) and an own box of 80 by 20 at
    // the origin gives a box at (180, 95), 40 by 10.
    const engine::Rect box{at.x + (own.minX() - anchor.x) * sx, at.y + (own.minY() - anchor.y) * sy,
                           own.size.width * sx, own.size.height * sy};
    auto plate = MenuArt::sheetSprite(frameName);
    if (!::fit(*plate, box, margins)) return nullptr;
    auto holder = PDUIElement::create();
    holder->setCascadeOpacityEnabled(true);
    holder->addChild(plate, 0, kTag);
    // Handed over hidden and measured once: a later change to the label does not refit this plate.
    holder->hideInstantly();
    return holder;
}

engine::SpriteRef LabelPlate::of(const engine::LabelBMFont& label)
{
    return label.getChildByTag<engine::Sprite>(kTag);
}
