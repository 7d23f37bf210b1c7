/*
 * Adds pictures to the turn marker: a target ring and a rotate panel as direct children, and a
 * ring and a tag inside the marker node that the base class moves. They start transparent, and
 * showing or hiding them only swaps their fade actions, so the nodes stay in place between uses.
 * Each label is the last child of its picture and is faded separately. The sprite sheet is in the
 * frame cache only while the tree is built, so new pictures must be made within that span.
 */
#include "play/hud/HUDHintTop.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {

constexpr float kTargetRingYTablet = 300, kTargetRingYPhone = 120;
constexpr float kWrapTablet = 700, kWrapPhone = 350;
constexpr engine::Vec2 kTopAnchor{0.12f, 0.1875f};
constexpr engine::Rect kTopLabelBox{0, 0, 72, 36};
constexpr engine::Vec2 kTopPlaceTablet{74, 64}, kTopPlacePhone{37, 32};

engine::FiniteTimeActionRef fade(uint8_t to) { return engine::FadeTo::create(HUDHintTop::kFadeTime, to); }

// Clears the node's running actions before starting the new one, so a fade in and a fade out never
// compete for the same opacity. A null node is skipped, and a null action just stops what was
// running.
void restart(const engine::NodeRef& node, engine::ActionRef action)
{
    if (!node) return;
    node->stopAllActions();
    if (action) node->runAction(std::move(action));
}

} // namespace

HUDHintTopRef HUDHintTop::hint()
{
    auto h = std::make_shared<HUDHintTop>();
    h->build();
    return h;
}

void HUDHintTop::build()
{
    auto& frames = engine::SpriteFrameCache::shared();
    frames.addSpriteFramesWithFile(PDHelper::convertImageFilenameForCurrentDevice(kSheet),
                                   PDHelper::convertImageFilenameForCurrentDevice(kSheetTexture));

    // The marker node comes last, so the handle draws over the ring and the panel.
    engine::NodeRef marker = markerNode();
    // Detached without cleanup and added again at the end. The local reference keeps the node
    // alive in between.
    if (marker) removeChild(marker.get(), false);

    auto target = HUDArt::frame(kRingFrame);
    target->setOpacity(0);
    target->setPosition(0, HUDArt::dv(kTargetRingYTablet, kTargetRingYPhone));
    // Shares its tag value with the ring inside the marker. Lookups go by parent, so the two don't
    // clash as long as they stay under different parents.
    addChild(target, 0, kTargetRingTag);

    auto rotate = HUDArt::frame(kRotateFrame);
    rotate->setOpacity(0);
    rotate->setPosition(0, 0);
    // The label must remain the last child, since labelOf finds it by position; a child added to
    // the panel later would be faded in its place.
    rotate->addChild(createLabelWithText(kRotateTextKey, {0, 0, HUDArt::width(*rotate), rotate->boundingBox().size.height}));
    addChild(rotate, 0, kRotateHintTag);

    if (!marker) marker = engine::Node::create();
    auto ring = HUDArt::frame(kRingFrame);
    ring->setOpacity(0);
    ring->setPosition(0, 0);
    marker->addChild(ring, 0, kMarkerRingTag);
    auto top = HUDArt::frame(kTopFrame);
    top->setAnchorPoint(kTopAnchor);
    top->setOpacity(0);
    // The label's box is the tablet's; the phone's smaller tag takes it within its own size.
    const engine::Size tag = top->getContentSize();
    top->addChild(createLabelWithText(kTopTextKey, {kTopLabelBox.origin.x, kTopLabelBox.origin.y,
                                                    std::min(kTopLabelBox.size.width, tag.width),
                                                    std::min(kTopLabelBox.size.height, tag.height)}));
    top->setPosition(HUDArt::tablet() ? kTopPlaceTablet : kTopPlacePhone);
    marker->addChild(top, 0, kTopSpriteTag);
    marker->setPosition(0, 0);
    addChild(marker, 0, kMarkerTag);

    // Must follow the last frame lookup above, as the pictures are found by frame name in this
    // sheet.
    frames.removeSpriteFramesFromFile(PDHelper::convertImageFilenameForCurrentDevice(kSheet));
}

engine::SpriteRef HUDHintTop::markerRing() const
{
    auto m = markerNode();
    return m ? m->getChildByTag<engine::Sprite>(kMarkerRingTag) : nullptr;
}

engine::SpriteRef HUDHintTop::topSprite() const
{
    auto m = markerNode();
    return m ? m->getChildByTag<engine::Sprite>(kTopSpriteTag) : nullptr;
}

engine::NodeRef HUDHintTop::labelOf(const engine::NodeRef& picture)
{
    if (!picture || picture->getChildren().empty()) return nullptr;
    return picture->getChildren().back();
}

engine::LabelBMFontRef HUDHintTop::createLabelWithText(const std::string& key, engine::Rect box)
{
    // The tablet sets it in the double-size font and shrinks it to the box.
    const bool tablet = HUDArt::tablet();
    std::string font = tablet ? "myriadpro_white_24-hd.fnt" : HUDArt::kWhite24;
    auto label = engine::LabelBMFont::create(LocalizationHelper::localizeString(key), font,
                                             tablet ? kWrapTablet : kWrapPhone, engine::TextAlignment::Center);
    // If the font gives no label, a HUDArt label takes its place, so the lines below have a label
    // to fit.
    if (!label) label = HUDArt::label(LocalizationHelper::localizeString(key), "");
    label->setAnchorPoint({0.5f, 0.5f});
    // A hint wider than its share of the box wraps to that share (at the size
    // it is meant to show) before it shrinks: at the wrap width alone a
    // one-line hint would shrink below a readable size on a phone.
    const float max = kLabelFill * box.size.width;
    const float shown = tablet ? kTabletFontShown : 1.0f;
    // The wrap width is in unscaled font units. On the tablet a box 400 wide gives max = 312 and a
    // wrap width of 312 / 0.5 = 624; text that then measures 624 is scaled by 0.5 to fit. On the
    // phone both numbers are 312.
    if (HUDArt::width(*label) > max) label->setWidth(max / shown);
    float w = HUDArt::width(*label);
    if (w > max && w > 0) label->setScale(label->getScale() * max / w);
    // A short word in the tablet's double-size font would stand taller than its box.
    const float h = label->boundingBox().size.height;
    // Multiplies the scale already set by the width step, so both limits hold: a label still 48
    // high in a box of 36 shrinks by a further 0.75.
    if (h > box.size.height && h > 0) label->setScale(label->getScale() * box.size.height / h);
    label->setPosition(box.size.width / 2, box.size.height / 2);
    label->setOpacity(0);
    return label;
}

void HUDHintTop::show()
{
    TurnMarker::show();
    auto top = topSprite();
    // One pulse lasts 1.5 seconds, 0.75 up and 0.75 down, and repeats until hide replaces the
    // action.
    restart(targetRing(), engine::RepeatForever::create(engine::Sequence::create(
                              {engine::FadeTo::create(kPulseTime, 255), engine::FadeTo::create(kPulseTime, 0)})));
    restart(top, fade(255));
    // The label has its own opacity of 0 from creation, so fading in its picture alone would leave
    // the text invisible.
    restart(labelOf(top), fade(255));
    restart(markerRing(), fade(255));
}

void HUDHintTop::hide()
{
    TurnMarker::hide();
    auto top = topSprite();
    if (auto m = markerNode()) m->stopAllActions();
    restart(top, fade(0));
    restart(labelOf(top), fade(0));
    restart(targetRing(), fade(0));
    restart(markerRing(), fade(0));
}

void HUDHintTop::showAdditionalHint()
{
    TurnMarker::showAdditionalHint();
    auto rotate = rotateHint();
    if (!rotate) return;
    // The action belongs to a child of this node, so a strong reference here would form a cycle
    // and keep the hint alive.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // The panel fades in for 0.5 seconds, stays for 3 and then hides itself. Another call during
    // that time drops the old sequence and starts the count again.
    restart(rotate, engine::Sequence::create({fade(255), engine::DelayTime::create(kAdditionalHintTime),
                                              engine::CallFunc::create([weak] {
                                                  if (auto self = std::static_pointer_cast<HUDHintTop>(weak.lock()))
                                                      self->hideAdditionalHint();
                                              })}));
    restart(labelOf(rotate), fade(255));
}

void HUDHintTop::hideAdditionalHint()
{
    TurnMarker::hideAdditionalHint();
    auto rotate = rotateHint();
    restart(rotate, fade(0));
    restart(labelOf(rotate), fade(0));
}

} // namespace play
