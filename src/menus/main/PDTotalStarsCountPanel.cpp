/*
 * Shows a localized header and a star count side by side in one panel and fits the header to the
 * space the count leaves. panelWithStarsCount() creates the children through init() and then sets
 * the number; setStarsCount() can be called again at any later time. Each call starts from the
 * unbroken header at full scale, then tries shrinking it, and breaks it into two lines only when
 * shrinking would go below the readable size.
 */
#include "menus/main/PDTotalStarsCountPanel.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "platform/ui/ModalLayer.h"

#include <algorithm>

namespace {
constexpr const char* kHeaderFont = "myriadpro_white_30pts.fnt";
constexpr const char* kSmallHeaderFont = "myriadpro_white_15pts.fnt";
constexpr const char* kCountFont = "levelpack_scores_font.fnt";
constexpr const char* kIconFrame = "levelpack_total_stars_icon.png";
constexpr float kCountScale = 0.75f;
// Tablet points; a phone takes half.
constexpr engine::Vec2 kHeaderPlace{37, 34}, kCountPlace{188, 30}, kIconPlace{192, 42};
constexpr float kHeaderRoom = 142;
constexpr float kHeaderLift = 8;

// Factor from tablet points to the current device: the header's 142 points of room become 71 on a
// phone.
float unit() { return PDHelper::currentDeviceIsiPad() ? 1.0f : 0.5f; }

// A long header shrinks into its room, but not below the smallest readable
// size: the few points more run into the room's margin before the count.
float smallestScale(const engine::LabelBMFont& header)
{
    // Zero means no lower limit, so without a font the header simply shrinks to fit.
    if (!header.font()) return 0;
    return std::min(1.0f, platform::ModalLayer::readableScale(0, header.fntFile()));
}

// Breaks a header that is too long for its room at the space that leaves the
// narrower pair of lines; false when it has no space.
bool breakInTwo(engine::LabelBMFont& header)
{
    const std::string text = header.getString();
    std::string best;
    float bestWidth = 0;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        std::string candidate = text;
        // A newline replaces the space one for one, so the positions found in the original text
        // stay valid. Each candidate is set on the real label to be measured; on equal widths the
        // earlier break wins.
        candidate[at] = '\n';
        header.setString(candidate);
        const float width = header.getContentSize().width;
        if (best.empty() || width < bestWidth) {
            best = candidate;
            bestWidth = width;
        }
    }
    // The label still holds the last candidate tried, so the winner, or the untouched text, has to
    // be put back.
    header.setString(best.empty() ? text : best);
    return !best.empty();
}
} // namespace

PDTotalStarsCountPanelRef PDTotalStarsCountPanel::panelWithStarsCount(unsigned stars)
{
    auto panel = std::make_shared<PDTotalStarsCountPanel>();
    std::string name = PDHelper::convertImageFilenameForCurrentDevice(kFrame, true);
    // Without the frame the panel has no picture, but its header, count and icon are still built.
    if (auto frame = engine::SpriteFrameCache::shared().spriteFrameByName(name)) panel->initWithSpriteFrame(frame);
    panel->init();
    panel->setStarsCount(stars);
    return panel;
}

void PDTotalStarsCountPanel::init()
{
    bool smallPhone = !PDHelper::currentDeviceIsiPad() && !PDHelper::isRetinaDisplay();
    auto header = MenuArt::label(smallPhone ? kSmallHeaderFont : kHeaderFont,
                                 LocalizationHelper::localizeString("levelpack_stars_total"), {0, 0});
    header->setPosition(kHeaderPlace * unit());
    addChild(header, 0, kHeaderTag);
    // Anchored at its right end, so a longer number grows to the left, into the header's room.
    auto count = MenuArt::label(kCountFont, "0", {1, 0});
    count->setScale(kCountScale);
    count->setPosition(kCountPlace * unit());
    addChild(count, 0, kCountTag);
    auto icon = MenuArt::sheetSprite(kIconFrame);
    icon->setAnchorPoint({0, 0});
    icon->setPosition(kIconPlace * unit());
    addChild(icon, 0, kIconTag);
}

void PDTotalStarsCountPanel::setStarsCount(unsigned stars)
{
    auto count = getChildByTag<engine::LabelBMFont>(kCountTag);
    auto header = getChildByTag<engine::LabelBMFont>(kHeaderTag);
    if (!count || !header) return;
    count->setString(std::to_string(stars));
    // On a tablet, a count 50 points wide leaves the header 142 - 50 = 92.
    float room = kHeaderRoom * unit() - count->boundingBox().size.width;
    std::string text = header->getString();
    // Undoes a line break from an earlier call. Together with the scale reset below, this makes
    // the measured width independent of the previous number.
    std::replace(text.begin(), text.end(), '\n', ' ');
    header->setString(text);
    header->setScale(1.0f);
    float w = header->boundingBox().size.width;
    // With no room left, a ratio would be zero or negative, so the header then keeps its full
    // size.
    if (w <= room || room <= 0) {
        header->setPosition(kHeaderPlace * unit());
        return;
    }
    const float smallest = smallestScale(*header);
    // The order matters: breakInTwo() changes the label and must run only when one line would
    // become too small. A header of 184 points in a room of 92 needs scale 0.5 and is lifted by 8
    // * 0.5 = 4 tablet points, to y 38.
    if (room / w >= smallest || !breakInTwo(*header)) {
        header->setScale(std::max(room / w, smallest));
        header->setPosition(kHeaderPlace.x * unit(),
                            (kHeaderPlace.y + kHeaderLift * (1 - header->getScale())) * unit());
        return;
    }
    // Two lines, as large as the room and the panel's height allow, centred
    // on the panel's height like a shrunk single line.
    const engine::Size lines = header->getContentSize();
    const float panelHeight = getContentSize().height;
    float scale = std::min(1.0f, room / lines.width);
    // The height is zero when the panel has no picture, and then only the width limits the scale.
    if (panelHeight > 0) scale = std::min(scale, panelHeight / lines.height);
    header->setScale(std::max(scale, smallest));
    header->setPosition(kHeaderPlace.x * unit(), (panelHeight - lines.height * header->getScale()) / 2);
}
