// Device kinds, device file names, layout-number conversions and a few node
// and alert helpers every screen uses. Static operations only.
#pragma once

#include "engine/Action.h"
#include "engine/Math.h"
#include "engine/Node.h"

#include <functional>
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
    // What an alert shows and whom it tells; button 0 is the cancel button.
    struct AlertRequest {
        std::string title;
        std::string message;
        std::string cancelButton;
        std::optional<std::string> otherButton;
        int tag = 0;
        std::function<void(int tag, int buttonIndex)> onButton;
    };
    using AlertPresenter = std::function<void(const AlertRequest&)>;
    static void showAlertMessageWithTitle(const std::string& title, const std::string& message,
                                          const std::string& button,
                                          std::function<void(int tag, int buttonIndex)> delegate = {});
    static void showAlertMessageWithTitle(const std::string& title, const std::string& message,
                                          const std::string& button, const std::string& secondButton, int tag,
                                          std::function<void(int tag, int buttonIndex)> delegate);
    // Where alerts go: the engine-drawn alerts once they exist; until then
    // (and in tests that do not set one) an alert is only logged.
    static void setAlertPresenter(AlertPresenter presenter);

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
