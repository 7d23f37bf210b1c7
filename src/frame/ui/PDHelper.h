// Device kinds, device file names, layout-number conversions and a few node
// and alert helpers every screen uses. Static operations only.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Math.h"
#include "engine/nodes/Node.h"
#include "platform/ui/AlertView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PDHelper final {
public:
    PDHelper() = delete;

    // ---- device kinds (computed on demand) ----
    static bool currentDeviceIsiPad();
    // The engine's content scale factor is exactly 2.
    static bool isRetinaDisplay();
    // The screen's portrait bounds are 568 points high.
    static bool currentDeviceIsiPhone5();

    // ---- file names ----
    // Adds ".png" to a name without a dot. With the flag on a retina screen,
    // "-hd" goes before the extension (sprite-sheet frames, which the
    // engine's file lookup cannot vary by itself).
    static std::string convertImageFilenameForCurrentDevice(const std::string& name,
                                                            bool forceHDSuffixForTextureAtlas = false);

    // ---- layout numbers (written in tablet pixels) ----
    static float convertPixelsToPoints(float pixels);
    static engine::Vec2 convertPixelsCoordinatesToPointsCoordinates(engine::Vec2 pixels);
    // A phone x laid out for 480 points, stretched to a 568-point screen.
    static float getWidthForiPhone(float x, std::optional<float> additionalShift = std::nullopt);
    // A phone x moved by half the extra width of a 568-point screen.
    static float getWidthForiPhoneWithShift(float x, std::optional<float> additionalShift = std::nullopt);

    static std::string generateUUID();

    // ---- alerts ----
    // A system alert with the first button as its cancel button (index 0) and
    // the second, when given, after it. The alert is not kept.
    static void showAlertMessageWithTitle(const std::string& title, const std::string& message,
                                          const std::string& button,
                                          std::weak_ptr<platform::AlertViewDelegate> delegate = {});
    static void showAlertMessageWithTitle(const std::string& title, const std::string& message,
                                          const std::string& button, const std::string& secondButton, int tag,
                                          std::weak_ptr<platform::AlertViewDelegate> delegate);

    // ---- node helpers ----
    // Depth first: every descendant's actions stop, then the node's own.
    static void stopAllActionsOnObjectAndAllItsChildren(engine::Node& node);
    // Depth first: every descendant runs its own copy of the action (made by
    // `makeAction`), then the node runs one.
    static void runAction(const std::function<engine::ActionRef()>& makeAction, engine::Node& onObjectandAllItsChildren);

    // ---- layout table look-ups (see PDUserInterfaceHelper) ----
    static void applyTransformationsOnDisplayObject(engine::Node& node, int basedOnSettingsOfObject);
    // In points.
    static float getMaximumWidthForLabel(int layoutElementID);
    static engine::Vec2 getAnchorPointForObject(int layoutElementID);
    // In points.
    static engine::Vec2 getScreenCoordinatesForObject(int layoutElementID);
};
