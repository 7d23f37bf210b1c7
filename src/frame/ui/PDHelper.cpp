#include "frame/PDHelper.h"

#include "engine/Director.h"
#include "frame/PDUserInterfaceHelper.h"
#include "platform/DeviceProfile.h"
#include "platform/Uuid.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr float kRetinaScale = 2.0f;
constexpr double kTallPhoneHeight = 568.0;
constexpr float kPhoneLayoutWidth = 480.0f;
// Half of the 176 extra tablet pixels of a 568-point phone, in phone points.
constexpr float kTallPhoneHalfExtraWidth = 44.0f;

} // namespace

bool PDHelper::currentDeviceIsiPad() { return platform::DeviceProfile::current().isTablet(); }

bool PDHelper::isRetinaDisplay() { return engine::Director::shared().getContentScaleFactor() == kRetinaScale; }

bool PDHelper::currentDeviceIsiPhone5()
{
    double height = platform::DeviceProfile::current().portraitBounds().height;
    return std::fabs(height - kTallPhoneHeight) < DBL_EPSILON;
}

std::string PDHelper::convertImageFilenameForCurrentDevice(const std::string& name, bool forceHDSuffixForTextureAtlas)
{
    std::string file = name.find('.') == std::string::npos ? name + ".png" : name;
    if (!forceHDSuffixForTextureAtlas || !isRetinaDisplay()) return file;
    // Split at the dots; a name with more than one keeps its first two parts.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = file.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(file.substr(start, dot - start));
    parts.push_back(file.substr(start));
    return parts[0] + "-hd." + parts[1];
}

float PDHelper::convertPixelsToPoints(float pixels) { return currentDeviceIsiPad() ? pixels : pixels / 2.0f; }

engine::Vec2 PDHelper::convertPixelsCoordinatesToPointsCoordinates(engine::Vec2 pixels)
{
    return {convertPixelsToPoints(pixels.x), convertPixelsToPoints(pixels.y)};
}

float PDHelper::getWidthForiPhone(float x, std::optional<float> additionalShift)
{
    if (!currentDeviceIsiPhone5()) return x;
    return x / kPhoneLayoutWidth * engine::Director::shared().getWinSize().width + additionalShift.value_or(0.0f);
}

float PDHelper::getWidthForiPhoneWithShift(float x, std::optional<float> additionalShift)
{
    if (!currentDeviceIsiPhone5()) return x;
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
    auto children = node.getChildren();
    for (auto& child : children) runAction(makeAction, *child);
    if (auto action = makeAction()) node.runAction(action);
}

void PDHelper::applyTransformationsOnDisplayObject(engine::Node& node, int id)
{
    PDUserInterfaceHelper::sharedUIHelper().applyTransformationsOnDisplayObject(node, id);
}

float PDHelper::getMaximumWidthForLabel(int id)
{
    return convertPixelsToPoints(PDUserInterfaceHelper::sharedUIHelper().getMaximumWidthForLabel(id));
}

engine::Vec2 PDHelper::getAnchorPointForObject(int id)
{
    return PDUserInterfaceHelper::sharedUIHelper().getAnchorPointForObject(id);
}

engine::Vec2 PDHelper::getScreenCoordinatesForObject(int id)
{
    return convertPixelsCoordinatesToPointsCoordinates(PDUserInterfaceHelper::sharedUIHelper().getScreenCoordinatesForObject(id));
}
