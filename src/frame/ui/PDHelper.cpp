/*
 * Gathers the device, file name, layout, alert and node helpers that screens call. Device
 * questions and the pixel conversion go straight to DeviceKind, and layout look-ups go to the
 * shared PDUserInterfaceHelper, with lengths and positions converted to points on the way back. It
 * keeps no state of its own. The two tree walks handle the children before the node itself.
 */
#include "frame/ui/PDHelper.h"

#include "engine/base/Director.h"
#include "frame/ui/DeviceKind.h"
#include "frame/ui/PDUserInterfaceHelper.h"
#include "platform/data/Uuid.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kPhoneLayoutWidth = 480.0f;
// Half of the 176 extra tablet pixels of a 568-point phone, in phone points.
constexpr float kTallPhoneHalfExtraWidth = 44.0f;

} // namespace

bool PDHelper::currentDeviceIsiPad() { return DeviceKind::isTablet(); }

bool PDHelper::isRetinaDisplay() { return DeviceKind::isRetina(); }

bool PDHelper::currentDeviceIsiPhone5() { return DeviceKind::isTallPhone(); }

std::string PDHelper::convertImageFilenameForCurrentDevice(const std::string& name, bool forceHDSuffixForTextureAtlas)
{
    // Guarantees at least one dot, so the split below yields two parts or more and parts[1]
    // exists.
    std::string file = name.find('.') == std::string::npos ? name + ".png" : name;
    if (!forceHDSuffixForTextureAtlas || !isRetinaDisplay()) return file;
    // Split at the dots; a name with more than one keeps its first two parts.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = file.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(file.substr(start, dot - start));
    parts.push_back(file.substr(start));
    // On a retina screen "hud_button_back" has become "hud_button_back.png" and leaves as
    // "hud_button_back-hd.png".
    return parts[0] + "-hd." + parts[1];
}

float PDHelper::convertPixelsToPoints(float pixels) { return DeviceKind::pixelsToPoints(pixels); }

engine::Vec2 PDHelper::convertPixelsCoordinatesToPointsCoordinates(engine::Vec2 pixels)
{
    return DeviceKind::pixelsToPoints(pixels);
}

float PDHelper::getWidthForiPhone(float x, std::optional<float> additionalShift)
{
    if (!currentDeviceIsiPhone5()) return x;
    // Stretches in proportion: in a window 568 wide, x = 240 gives 240 / 480 * 568 = 284, while 0
    // stays 0. The extra shift is added afterwards and is not stretched.
    return x / kPhoneLayoutWidth * engine::Director::shared().getWinSize().width + additionalShift.value_or(0.0f);
}

float PDHelper::getWidthForiPhoneWithShift(float x, std::optional<float> additionalShift)
{
    if (!currentDeviceIsiPhone5()) return x;
    // Moves every x by the same amount: 240 gives 284 and 0 gives 44, so distances between
    // elements stay as laid out. The extra 88 points are split evenly between both sides.
    return x + kTallPhoneHalfExtraWidth + additionalShift.value_or(0.0f);
}

std::string PDHelper::generateUUID() { return platform::Uuid::generateString(); }

void PDHelper::showAlertMessageWithTitle(const std::string& title, const std::string& message,
                                         const std::string& button, std::weak_ptr<platform::AlertViewDelegate> delegate)
{
    platform::AlertView::create(title, message, button, {}, std::move(delegate))->show();
}

void PDHelper::showAlertMessageWithTitle(const std::string& title, const std::string& message,
                                         const std::string& button, const std::string& secondButton, int tag,
                                         std::weak_ptr<platform::AlertViewDelegate> delegate)
{
    platform::AlertView::create(title, message, button, {secondButton}, std::move(delegate), tag)->show();
}

void PDHelper::stopAllActionsOnObjectAndAllItsChildren(engine::Node& node)
{
    // A copy: stopping an action may run nothing, but keep the walk safe anyway.
    auto children = node.getChildren();
    for (auto& child : children) stopAllActionsOnObjectAndAllItsChildren(*child);
    node.stopAllActions();
}

void PDHelper::runAction(const std::function<engine::ActionRef()>& makeAction, engine::Node& node)
{
    // Walks a copy, so the loop stays valid if running an action changes the node's children.
    auto children = node.getChildren();
    for (auto& child : children) runAction(makeAction, *child);
    // The factory is called once per node because an action serves one target at a time. If it
    // returns nothing, this node is skipped, though its children have had their turn.
    if (auto action = makeAction()) node.runAction(action);
}

void PDHelper::applyTransformationsOnDisplayObject(engine::Node& node, int id)
{
    PDUserInterfaceHelper::sharedUIHelper().applyTransformationsOnDisplayObject(node, id);
}

float PDHelper::getMaximumWidthForLabel(int id)
{
    // The table holds tablet pixels, so a width of 300 comes back as 150 on a phone.
    return convertPixelsToPoints(PDUserInterfaceHelper::sharedUIHelper().getMaximumWidthForLabel(id));
}

engine::Vec2 PDHelper::getAnchorPointForObject(int id)
{
    // Not converted, unlike the width and the position: an anchor is a fraction of the node's
    // size.
    return PDUserInterfaceHelper::sharedUIHelper().getAnchorPointForObject(id);
}

engine::Vec2 PDHelper::getScreenCoordinatesForObject(int id)
{
    return convertPixelsCoordinatesToPointsCoordinates(PDUserInterfaceHelper::sharedUIHelper().getScreenCoordinatesForObject(id));
}
