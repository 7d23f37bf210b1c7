// The pack-complete popup with the pack's total score.
#pragma once

#include "platform/ui/AchievementBanner.h"
#include "play/hud/HUDElement.h"

namespace play {

class HUDLevelPackCompletePopup;
using HUDLevelPackCompletePopupRef = std::shared_ptr<HUDLevelPackCompletePopup>;

class HUDLevelPackCompletePopup final : public HUDElement {
public:
    static constexpr int kScoreLabelTag = 303;
    static constexpr int kWellDoneLabelTag = 304;

    static HUDLevelPackCompletePopupRef popup();
    HUDLevelPackCompletePopup() = default;

    // Score 0 shows no score line and lowers the well-done text.
    void setScore(unsigned score);
    void show();
    void hide();
    std::string className() const override { return "HUDLevelPackCompletePopup"; }

private:
    // Achievement banners wait while the popup stands where they slide in.
    std::unique_ptr<platform::AchievementBanner::Hold> m_bannerHold;
};

} // namespace play
