// The unlock notification that rises from below for a few seconds: a pack,
// the Advanced mode or the Pro mode has opened.
#pragma once

#include "play/hud/HUDElement.h"

#include <memory>

namespace play {

class HUDNotificationPopupDelegate {
public:
    virtual ~HUDNotificationPopupDelegate() = default;
    virtual void notificationPopupHidden() = 0;
};

class HUDNotificationPopup;
using HUDNotificationPopupRef = std::shared_ptr<HUDNotificationPopup>;

class HUDNotificationPopup final : public HUDElement {
public:
    static constexpr int kLabelTag = 101;
    static constexpr int kIconTag = 102;
    // Content ids.
    static constexpr int kLevelPackUnlocked = 1;
    static constexpr int kAdvancedModeUnlocked = 2;
    static constexpr int kProModeUnlocked = 3;
    static constexpr float kShowTime = 0.8f;
    static constexpr float kStayTime = 2.8f;
    static constexpr float kHideTime = 0.5f;

    static HUDNotificationPopupRef popup();
    HUDNotificationPopup() = default;

    // Not owned: the HUD sets itself.
    void setDelegate(HUDNotificationPopupDelegate* delegate) { m_delegate = delegate; }
    void showWithDelay(float seconds, int contentID);
    void hide();
    bool isHidden() const { return m_hidden; }
    int content() const { return m_content; }

    std::string className() const override { return "HUDNotificationPopup"; }
    void dumpState(nlohmann::json& state) const override;

private:
    HUDNotificationPopupDelegate* m_delegate = nullptr;
    bool m_hidden = true;
    int m_content = 0;
};

} // namespace play
