/*
 * Fits a picture behind a label's text as a child found again by its tag, so a repeated call
 * refits the same sprite instead of adding another.
 */
#include "editor/browsers/LabelPlate.h"

#include "menus/common/MenuArt.h"

engine::SpriteRef LabelPlate::under(engine::LabelBMFont& label, const std::string& frameName, float sideMargin)
{
    auto plate = of(label);
    if (!plate) {
        plate = MenuArt::sheetSprite(frameName);
        plate->setAnchorPoint({0.5f, 0.5f});
        label.addChild(plate, -1, kTag);
    }
    const engine::Size text = label.getContentSize(), picture = plate->getContentSize();
    plate->setVisible(text.width > 0 && !label.getString().empty());
    // A picture without size cannot be scaled to fit and would divide by zero below.
    if (picture.width <= 0 || picture.height <= 0) return plate;
    // In the label's own space, so the label's scale shrinks both alike.
    plate->setPosition(text.width / 2, text.height / 2);
    // With text 200 wide and 40 high and a side margin of 0.45, the plate becomes 200 + 2 * 0.45 *
    // 40 = 236 wide and 1.2 * 40 = 48 high.
    plate->setScaleX((text.width + 2 * sideMargin * text.height) / picture.width);
    plate->setScaleY((1 + 2 * kEndMargin) * text.height / picture.height);
    return plate;
}

engine::SpriteRef LabelPlate::of(const engine::LabelBMFont& label)
{
    return label.getChildByTag<engine::Sprite>(kTag);
}
