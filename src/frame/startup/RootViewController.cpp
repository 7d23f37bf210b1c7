/*
 * Answers rotation questions from one blocked flag that two alert notifications set and clear. The
 * constructor subscribes with callbacks that capture the object, so its observers must be gone
 * before it is destroyed. The frame calculation is static and independent of that flag.
 */
#include "frame/startup/RootViewController.h"

#include "platform/host/NotificationCenter.h"

RootViewController::RootViewController()
{
    auto& centre = platform::NotificationCenter::shared();
    centre.addObserver(this, kAlertShown, [this](const platform::Notification&) { blockOrientation(); });
    centre.addObserver(this, kAlertHidden, [this](const platform::Notification&) { unblockOrientation(); });
    m_observing = true;
}

RootViewController::~RootViewController() { viewDidUnload(); }

void RootViewController::viewDidUnload()
{
    // Runs on an explicit unload and again from the destructor; the flag turns the second call
    // into a no-op.
    if (!m_observing) return;
    platform::NotificationCenter::shared().removeObserver(this);
    m_observing = false;
}

bool RootViewController::shouldAutorotateToInterfaceOrientation(Orientation orientation) const
{
    return supportsOrientation(orientation) && !m_orientationBlocked;
}

bool RootViewController::supportsOrientation(Orientation orientation)
{
    return orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight;
}

// Scaling follows the turn: bounds of 320 by 480 at scale 2 in LandscapeLeft become 480 by 320,
// then 960 by 640.
engine::Rect RootViewController::frameForOrientation(Orientation orientation, engine::Size bounds, float scale)
{
    engine::Rect frame;
    switch (orientation) {
    case Orientation::Portrait:
    case Orientation::PortraitUpsideDown: frame = {0, 0, bounds.width, bounds.height}; break;
    case Orientation::LandscapeLeft:
    case Orientation::LandscapeRight: frame = {0, 0, bounds.height, bounds.width}; break;
    default: break;
    }
    if (scale != 1.0f) {
        frame.size.width *= scale;
        frame.size.height *= scale;
    }
    return frame;
}
