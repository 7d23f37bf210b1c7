// Holds the game's view: allows the two landscape orientations only, and
// none while an alert that asked for it is on screen.
#pragma once

#include "engine/base/Math.h"

class RootViewController final {
public:
    enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, Unknown };

    static constexpr const char* kAlertShown = "UIAlertViewShown";
    static constexpr const char* kAlertHidden = "UIAlertViewHidden";

    // Observes the two alert notifications.
    RootViewController();
    ~RootViewController();
    RootViewController(const RootViewController&) = delete;
    RootViewController& operator=(const RootViewController&) = delete;

    // Older systems ask per orientation: landscape only, and not while blocked.
    bool shouldAutorotateToInterfaceOrientation(Orientation orientation) const;
    // Newer systems ask for the set, and always may rotate within it.
    static bool supportsOrientation(Orientation orientation);
    static bool shouldAutorotate() { return true; }

    // The view's frame for the orientation about to be taken: the portrait
    // bounds for portrait, the bounds turned for landscape, empty otherwise;
    // in pixels when the content scale is not 1.
    static engine::Rect frameForOrientation(Orientation orientation, engine::Size portraitBounds, float contentScale);

    void blockOrientation() { m_orientationBlocked = true; }
    void unblockOrientation() { m_orientationBlocked = false; }
    bool orientationBlocked() const { return m_orientationBlocked; }

    // The view went away: stop observing.
    void viewDidUnload();

private:
    bool m_orientationBlocked = false;
    bool m_observing = false;
};
