// The node above every scene that alerts, forms and banners are added to,
// made the director's notification node on first use.
#pragma once

#include "engine/nodes/Node.h"

namespace platform {

class OverlayRoot final {
public:
    OverlayRoot() = delete;

    // Z orders of what lives there: banners below alerts.
    static constexpr int kBannerZ = 50;
    static constexpr int kAlertZ = 100;

    static engine::NodeRef get();
};

} // namespace platform
