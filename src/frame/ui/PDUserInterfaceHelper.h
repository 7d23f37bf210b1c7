// Reads element settings (anchor, position, scale, maximum label width) from
// the layout table "UserInterface.plist" by element number and applies them
// to nodes. Positions and widths in the table are tablet pixels.
#pragma once

#include "engine/base/Math.h"
#include "engine/nodes/Node.h"
#include "platform/data/PlistValue.h"

#include <filesystem>
#include <optional>

class PDUserInterfaceHelper final {
public:
    static constexpr const char* kLayoutFileName = "UserInterface.plist";

    static PDUserInterfaceHelper& sharedUIHelper();

    PDUserInterfaceHelper(const PDUserInterfaceHelper&) = delete;
    PDUserInterfaceHelper& operator=(const PDUserInterfaceHelper&) = delete;

    // The first element dictionary with that "id"; none when there is no such
    // element, no file or a file that does not read as a property list.
    std::optional<platform::PlistValue> getElementWithID(int layoutElementID) const;

    // Raw table values (tablet pixels); defaults when the element is absent:
    // position (0, 0), anchor (0.5, 0.5), scale (1, 1), width 0. A missing key
    // of an element that exists reads as 0.
    engine::Vec2 getScreenCoordinatesForObject(int layoutElementID) const;
    engine::Vec2 getAnchorPointForObject(int layoutElementID) const;
    engine::Vec2 getScaleForObject(int layoutElementID) const;
    float getMaximumWidthForLabel(int layoutElementID) const;

    // Anchor, position (in points), scale; then a bitmap-font label is fitted
    // to the maximum width (in points) when there is one.
    void applyTransformationsOnDisplayObject(engine::Node& node, int basedOnSettingsOfObject) const;

    // Tests: read the table from this file instead of the bundle's.
    void setLayoutFileForTesting(std::optional<std::filesystem::path> file);

private:
    PDUserInterfaceHelper() = default;
    std::filesystem::path layoutFile() const;

    std::optional<std::filesystem::path> m_fileOverride;
};
