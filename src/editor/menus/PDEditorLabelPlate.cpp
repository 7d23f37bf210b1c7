/*
 * Draws a sheet frame, stretched to size, behind the letters of a bitmap label. Both entry points
 * measure the letters, give up with null on an empty box, and pass the box to one helper that
 * centres and scales the frame over it. layUnder stays in the label's own space and attaches the
 * plate itself; standUnder works out the box in the parent's space and returns a hidden holder
 * that the caller has to add.
 */
#include "editor/menus/PDEditorLabelPlate.h"

#include "frame/text/BitmapLabelHelper.h"
#include "play/hud/HUDArt.h"

namespace {

// The plate over `letters`, a box in the space the plate goes into.
engine::SpriteRef plateOver(const std::string& frame, engine::Rect letters, float margin)
{
    auto plate = play::HUDArt::frame(frame);
    const engine::Size own = plate->getContentSize();
    // The size is a divisor below, so an empty frame gives no plate.
    if (own.width <= 0 || own.height <= 0) return nullptr;
    plate->setAnchorPoint({0.5f, 0.5f});
    plate->setPosition(letters.midX(), letters.midY());
    plate->setScaleX((letters.size.width + 2 * margin) / own.width);
    plate->setScaleY((letters.size.height + 2 * margin) / own.height);
    return plate;
}

} // namespace

engine::SpriteRef PDEditorLabelPlate::layUnder(engine::LabelBMFont& label, const std::string& frame)
{
    label.removeChildByTag(kPlateTag);
    const engine::Rect letters = BitmapLabelHelper::lettersBox(label);
    if (letters.size.width <= 0 || letters.size.height <= 0) return nullptr;
    auto plate = plateOver(frame, letters, kMargin * letters.size.height);
    if (!plate) return nullptr;
    label.setCascadeOpacityEnabled(true);
    label.addChild(plate, -1, kPlateTag);
    return plate;
}

PDUIElementRef PDEditorLabelPlate::standUnder(const engine::LabelBMFont& label, const std::string& frame)
{
    const engine::Rect own = BitmapLabelHelper::lettersBox(label);
    if (own.size.width <= 0 || own.size.height <= 0) return nullptr;
    // The letters' box in the parent's space (labels here are not turned).
    const engine::Vec2 anchor = label.getAnchorPointInPoints();
    const float sx = label.getScaleX(), sy = label.getScaleY();
    const engine::Vec2 at = label.getPosition();
    // With the label at x 100, anchor 50, scale 0.5 and letters starting at 10, the left edge is
    // 100 + (10 - 50) * 0.5 = 80.
    const engine::Rect letters{at.x + (own.minX() - anchor.x) * sx, at.y + (own.minY() - anchor.y) * sy,
                               own.size.width * sx, own.size.height * sy};
    auto plate = plateOver(frame, letters, kMargin * letters.size.height);
    if (!plate) return nullptr;
    auto holder = PDUIElement::create();
    holder->setCascadeOpacityEnabled(true);
    holder->addChild(plate, 0, kPlateTag);
    holder->hideInstantly();
    return holder;
}
