/*
 * Looks up an element of the layout table by number and turns its entries into node settings. Each
 * getter does its own lookup through getElementWithID and falls back to a default when nothing is
 * found. applyTransformationsOnDisplayObject combines the getters and converts lengths from pixels
 * to points, so callers using a getter directly must convert for themselves.
 */
#include "frame/ui/PDUserInterfaceHelper.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/ui/DeviceKind.h"
#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/PlistReader.h"

namespace {

constexpr engine::Vec2 kDefaultPosition{0.0f, 0.0f};
constexpr engine::Vec2 kDefaultAnchor{0.5f, 0.5f};
constexpr engine::Vec2 kDefaultScale{1.0f, 1.0f};

engine::Vec2 pairOf(const platform::PlistValue& element, const char* key)
{
    const platform::PlistValue& value = element.get(key);
    return {value.getFloat("x"), value.getFloat("y")};
}

} // namespace

PDUserInterfaceHelper& PDUserInterfaceHelper::sharedUIHelper()
{
    static PDUserInterfaceHelper helper;
    return helper;
}

std::filesystem::path PDUserInterfaceHelper::layoutFile() const
{
    // An override wins over the bundle; passing an empty optional to the setter brings the
    // bundle's table back.
    return m_fileOverride ? *m_fileOverride : platform::Files::bundlePath(kLayoutFileName);
}

void PDUserInterfaceHelper::setLayoutFileForTesting(std::optional<std::filesystem::path> file)
{
    m_fileOverride = std::move(file);
}

std::optional<platform::PlistValue> PDUserInterfaceHelper::getElementWithID(int id) const
{
    // Read anew each time: the table is small and asked only while cards are built.
    auto file = layoutFile();
    if (!platform::Files::exists(file)) return std::nullopt;
    auto table = platform::PlistReader::readFile(file);
    if (!table) {
        PDLog("%s: %s", file.string().c_str(), table.error().c_str());
        return std::nullopt;
    }
    // The search runs through the scenes without regard to their names, so an id used in two
    // scenes finds just the first one met. The number check keeps an element without a numeric id
    // from matching, whatever getInt would give for it.
    for (const auto& [sceneName, elements] : table->getDictionary("Scenes"))
        for (const auto& element : elements.asArray())
            if (element.isDictionary() && element.get("id").isNumber() && element.getInt("id") == id) return element;
    return std::nullopt;
}

engine::Vec2 PDUserInterfaceHelper::getScreenCoordinatesForObject(int id) const
{
    auto element = getElementWithID(id);
    return element ? pairOf(*element, "position") : kDefaultPosition;
}

engine::Vec2 PDUserInterfaceHelper::getAnchorPointForObject(int id) const
{
    auto element = getElementWithID(id);
    return element ? pairOf(*element, "anchorPoint") : kDefaultAnchor;
}

engine::Vec2 PDUserInterfaceHelper::getScaleForObject(int id) const
{
    auto element = getElementWithID(id);
    return element ? pairOf(*element, "scale") : kDefaultScale;
}

float PDUserInterfaceHelper::getMaximumWidthForLabel(int id) const
{
    auto element = getElementWithID(id);
    return element ? element->get("maxSize").getFloat("width") : 0.0f;
}

void PDUserInterfaceHelper::applyTransformationsOnDisplayObject(engine::Node& node, int id) const
{
    node.setAnchorPoint(getAnchorPointForObject(id));
    node.setPosition(DeviceKind::pixelsToPoints(getScreenCoordinatesForObject(id)));
    // Anchor and scale are ratios and go in unconverted; only the position and the label width are
    // lengths.
    engine::Vec2 scale = getScaleForObject(id);
    node.setScaleX(scale.x);
    node.setScaleY(scale.y);
    float width = DeviceKind::pixelsToPoints(getMaximumWidthForLabel(id));
    // A width of 0, from an absent element or one without a maximum, means no limit, so the label
    // keeps its size.
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(&node); label && width > 0)
        BitmapLabelHelper::resizeLabel(*label, width);
}
