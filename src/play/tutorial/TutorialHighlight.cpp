/*
 * Builds the spotlight's nodes once, transparent and hidden, and then drives them through timed
 * actions. A layout goes in through build, which gives the nodes tags worked out from the number
 * of dark rectangles; later methods find the nodes again by those tags and keep no pointers.
 * Starting launches the fade-in together with the timers for the text change and the end. Timer
 * and tap both lead to hide, where the shared m_over flag lets only the first one through to the
 * delegate. The delegate has to be set by then, because it is looked up only at that moment.
 */
#include "play/tutorial/TutorialHighlight.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"
#include "play/tutorial/TutorialHighlightDim.h"
#include "platform/host/Log.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace play {

namespace {

constexpr const char* kAtlas = "tutorial_atlas";
constexpr const char* kDarkFrame = "tutorial_highlight_black.png";
constexpr const char* kTransparent = "transparent.png";
constexpr float kSquareTablet = 16, kSquarePhone = 8;
// Room kept between a text and the window's side.
constexpr float kWindowMarginTablet = 8, kWindowMarginPhone = 4;
// Room between a text and the edge of its plate.
constexpr float kPlateMarginTablet = 10, kPlateMarginPhone = 5;

// The sheet's list and picture names go through the same conversion, so the pair stays matched;
// build needs the same list name again to unload the sheet.
std::string atlasFile(const char* extension)
{
    return PDHelper::convertImageFilenameForCurrentDevice(std::string(kAtlas) + extension);
}

// The wrap width, narrowed where the text centred at x would reach past a
// side of the window: near the screen's corners the given width is wider
// than the room left, and a long note would run off the screen.
float wrapInsideWindow(float wrapWidth, float x)
{
    const float window = engine::Director::shared().getWinSize().width;
    // The text is centred, so it has twice the distance to the nearer side. In a window 480 wide
    // with a margin of 4, a text at x = 100 gets 2 * (100 - 4) = 192, and a wrap width of 300
    // shrinks to 192. With x inside the margin no room is left, and the given width stands.
    const float room = 2 * (std::min(x, window - x) - HUDArt::dv(kWindowMarginTablet, kWindowMarginPhone));
    return room > 0 ? std::min(wrapWidth, room) : wrapWidth;
}

engine::LabelBMFontRef textLabel(const std::string& key, float wrapWidth, engine::Vec2 position)
{
    const std::string text = LocalizationHelper::localizeString(key);
    wrapWidth = wrapInsideWindow(wrapWidth, position.x);
    auto label = BitmapLabelHelper::createMultilineLabelWithFont(HUDArt::kWhite24, engine::TextAlignment::Center,
                                                                 wrapWidth, text);
    // The fallback label gets no wrap width, and only the wrapped one has its lines balanced.
    if (!label) label = HUDArt::label(text, HUDArt::kWhite24);
    else BitmapLabelHelper::balanceLines(*label);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    label->setOpacity(0);
    return label;
}

// A dark, hard-edged plate over a text's box with a margin around it.
engine::SpriteRef textPlate(engine::Rect textBox)
{
    const float margin = HUDArt::dv(kPlateMarginTablet, kPlateMarginPhone);
    auto plate = HUDArt::frame(kDarkFrame);
    HUDArt::sharp(*plate);
    plate->setAnchorPoint({0, 0});
    plate->setPosition(textBox.origin.x - margin, textBox.origin.y - margin);
    const engine::Size art = plate->getContentSize();
    if (art.width > 0 && art.height > 0) {
        // A text box of 100 by 20 with a margin of 5 needs a plate of 110 by 30, hence the doubled
        // margin. Art without a size stays unscaled, which avoids a division by zero.
        plate->setScaleX((textBox.size.width + 2 * margin) / art.width);
        plate->setScaleY((textBox.size.height + 2 * margin) / art.height);
    }
    plate->setOpacity(0);
    return plate;
}

// The window-wide item that ends the highlight on any tap.
engine::MenuItemRef tapItem(engine::MenuItem::Callback callback)
{
    const std::string file = PDHelper::convertImageFilenameForCurrentDevice(kTransparent);
    engine::MenuItemRef item = engine::MenuItemImage::create(file, file, std::move(callback));
    if (!item) {
        PDLog("no picture %s", file.c_str());
        item = engine::MenuItem::create();
        // Build stretches the item by window size over item size, so a 1 by 1 item still comes to
        // cover the whole window.
        item->setContentSize({1, 1});
    }
    return item;
}

} // namespace

float TutorialHighlight::darkSquareSize() { return HUDArt::dv(kSquareTablet, kSquarePhone); }

void TutorialHighlight::build(Layout layout)
{
    // Must come first: the text and arrow tags are computed from the stored rectangles. With four
    // of them the dark tags are 2 to 5, the texts 6 and 7, the arrow 8 and the plates 106 and 107.
    m_layout = std::move(layout);
    const auto added = engine::SpriteFrameCache::shared().addSpriteFramesWithFile(atlasFile(".plist"), atlasFile(".png"));
    if (!added) PDLog("sprite sheet %s: %s", atlasFile(".plist").c_str(), added.error().c_str());

    auto spot = HUDArt::frame(m_layout.spotFrame);
    spot->setAnchorPoint(m_layout.spotAnchor);
    spot->setPosition(m_layout.spotPosition);
    const float spotWidth = spot->getContentSize().width;
    // Only the width is stretched; the height keeps the art's own size.
    if (m_layout.spotWidth > 0 && spotWidth > 0) spot->setScaleX(m_layout.spotWidth / spotWidth);
    spot->setOpacity(0);
    addChild(spot, 0, kSpotTag);

    const float square = darkSquareSize();
    int tag = kFirstDarkTag;
    for (const auto& r : m_layout.darkRects) {
        auto dark = TutorialHighlightDim::dim(kDarkFrame);
        // Stretched squares keep hard edges.
        HUDArt::sharp(*dark);
        dark->setAnchorPoint({0, 0});
        dark->setPosition(r.origin);
        // The art's own square size where it has one.
        const engine::Size art = dark->getContentSize();
        dark->setScaleX(r.size.width / (art.width > 0 ? art.width : square));
        dark->setScaleY(r.size.height / (art.height > 0 ? art.height : square));
        dark->setOpacity(0);
        addChild(dark, 0, tag++);
    }

    // The item lives inside this node's own menu, so a strong pointer in its callback would keep
    // the highlight alive for good. The object must already be owned by a shared_ptr here, so
    // build can't run from a constructor.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto item = tapItem([weak](engine::MenuItem*) {
        if (auto self = std::static_pointer_cast<TutorialHighlight>(weak.lock())) self->skip();
    });
    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Size itemSize = item->getContentSize();
    item->setPosition(win.width / 2, win.height / 2);
    if (itemSize.width > 0 && itemSize.height > 0) {
        item->setScaleX(win.width / itemSize.width);
        item->setScaleY(win.height / itemSize.height);
    }
    auto menu = engine::Menu::create({item});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->setVisible(false);
    addChild(menu, 0, kTapAreaTag);

    std::vector<std::pair<engine::LabelBMFontRef, int>> texts = {
        {textLabel(m_layout.firstTextKey, m_layout.wrapWidth, m_layout.firstTextPosition), firstTextTag()}};
    if (hasSecondText())
        texts.emplace_back(textLabel(m_layout.secondTextKey, m_layout.wrapWidth, m_layout.secondTextPosition),
                           secondTextTag());
    // The plates go under the arrow and the texts.
    for (const auto& [text, tag] : texts) addChild(textPlate(text->boundingBox()), 0, textPlateTag(tag));

    auto arrow = HUDArt::frame(m_layout.arrowFrame);
    arrow->setAnchorPoint({0.5f, 0.5f});
    arrow->setRotation(m_layout.arrowRotation);
    arrow->setPosition(m_layout.arrowPosition);
    arrow->setOpacity(0);
    addChild(arrow, 0, arrowTag());

    for (const auto& [text, tag] : texts) addChild(text, 0, tag);

    setVisible(false);
    // The frame lookups above all have to happen before this point, while the sheet is still
    // loaded.
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(atlasFile(".plist"));
}

void TutorialHighlight::setDelegate(std::weak_ptr<TutorialHighlightDelegate> delegate)
{
    std::lock_guard lock(m_delegateLock);
    m_delegate = std::move(delegate);
}

std::shared_ptr<TutorialHighlightDelegate> TutorialHighlight::delegate() const
{
    // The lock covers only the copy. The caller gets a strong pointer and calls the delegate
    // unlocked, so the delegate may call setDelegate from its callback without a deadlock.
    std::lock_guard lock(m_delegateLock);
    return m_delegate.lock();
}

void TutorialHighlight::showMenu()
{
    if (!m_tapEnabled) return;
    if (auto area = tapArea()) area->setVisible(true);
}

void TutorialHighlight::enableTap()
{
    m_tapEnabled = true;
    // Before start the node is invisible, so only the flag changes and start shows the tap area
    // later.
    if (isVisible()) showMenu();
}

void TutorialHighlight::disableTap()
{
    m_tapEnabled = false;
    // Only taps are cut off; the timed end still runs.
    if (auto area = tapArea(); area && area->isVisible()) area->setVisible(false);
}

void TutorialHighlight::hideCompletely()
{
    setVisible(false);
    if (auto area = tapArea()) area->setVisible(false);
}

std::vector<engine::NodeRef> TutorialHighlight::fadingNodes() const
{
    std::vector<engine::NodeRef> nodes;
    // Covers the spot and the dark rectangles, whose tags run without a gap up to the first text.
    for (int tag = kSpotTag; tag < firstTextTag(); ++tag)
        if (auto n = getChildByTag(tag)) nodes.push_back(n);
    for (int tag : {arrowTag(), firstTextTag(), secondTextTag(), textPlateTag(firstTextTag()),
                    textPlateTag(secondTextTag())})
        if (auto n = getChildByTag(tag)) nodes.push_back(n);
    return nodes;
}

void TutorialHighlight::runLater(float seconds, void (TutorialHighlight::*op)())
{
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // The action runs on this node itself, so stopAllActions in skip cancels whatever is still
    // waiting here.
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create([weak, op] {
                                            if (auto self = std::static_pointer_cast<TutorialHighlight>(weak.lock()))
                                                ((*self).*op)();
                                        })}));
}

// Both delays count from this call, not from each other: with secondTextAfter 3 and hideAfter 6,
// the second text has about three seconds. Serves one showing per object, since m_over is not
// reset.
void TutorialHighlight::start()
{
    for (int tag = kSpotTag; tag < firstTextTag(); ++tag)
        if (auto n = getChildByTag(tag)) n->runAction(engine::FadeTo::create(kFadeTime, kDarkOpacity));
    if (auto arrow = getChildByTag(arrowTag())) arrow->runAction(engine::FadeTo::create(kFadeTime, 255));
    fadeText(firstTextTag(), true);
    if (hasSecondText()) runLater(m_layout.secondTextAfter, &TutorialHighlight::showSecondHint);
    runLater(m_layout.hideAfter, &TutorialHighlight::hide);
    setVisible(true);
    showMenu();
}

void TutorialHighlight::fadeText(int textTag, bool in, float delay)
{
    for (auto [tag, shown] : {std::pair{textTag, uint8_t{255}}, {textPlateTag(textTag), kTextPlateOpacity}}) {
        auto n = getChildByTag(tag);
        if (!n) continue;
        auto fade = engine::FadeTo::create(kFadeTime, in ? shown : 0);
        if (delay > 0) n->runAction(engine::Sequence::create({engine::DelayTime::create(delay), fade}));
        else n->runAction(fade);
    }
}

void TutorialHighlight::showSecondHint()
{
    fadeText(firstTextTag(), false);
    // The second text starts 0.35 s into the first one's 0.7 s fade-out, so the two cross over and
    // the change is finished after 1.05 s.
    fadeText(secondTextTag(), true, kSecondTextDelay);
}

void TutorialHighlight::hide()
{
    if (m_over) return;
    // Set before the delegate is called, so a skip from inside that call can't report again. The
    // delegate hears of the end as the fade-out begins, 0.7 s before the node is hidden.
    m_over = true;
    for (const auto& n : fadingNodes()) n->runAction(engine::FadeTo::create(kFadeTime, 0));
    runLater(kFadeTime, &TutorialHighlight::hideCompletely);
    if (auto d = delegate()) d->highlightIsOver(m_layout.number);
}

void TutorialHighlight::skip()
{
    if (auto area = tapArea()) area->setVisible(false);
    // Has to stand before the stops below: a tap during the fade-out would otherwise cancel the
    // pending hideCompletely, and hide would return early without scheduling another.
    if (m_over) return;
    // Ends fade-ins still running, which would work against the fade to 0.
    for (const auto& n : fadingNodes()) n->stopAllActions();
    // Drops the waiting text change and timed end. It must precede hide, which puts its own timer
    // on this node.
    stopAllActions();
    hide();
}

} // namespace play
