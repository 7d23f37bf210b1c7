// A plain trophy award until the ceremony exists: darkens the screen, shows
// the trophy's title and a continue button, claims every touch, and closes
// with the same timings (continue, then 2 s) before telling its delegate.
#pragma once

#include "engine/nodes/Layer.h"
#include "play/trophy/HUDTrophyAnimationDelegate.h"

namespace play {

class TrophyAwardStandIn;
using TrophyAwardStandInRef = std::shared_ptr<TrophyAwardStandIn>;

class TrophyAwardStandIn final : public engine::Layer {
public:
    static constexpr int kDarkTag = 1;
    static constexpr int kHeaderTag = 6;
    static constexpr int kTitleTag = 7;
    static constexpr int kMenuTag = 9;
    static constexpr int kContinueTag = 8;
    static constexpr float kContinueDelay = 5.5f;
    static constexpr float kCloseTime = 2.0f;

    static TrophyAwardStandInRef awardTrophyWithID(int trophyID);
    TrophyAwardStandIn() = default;

    void setDelegate(std::weak_ptr<HUDTrophyAnimationDelegate> d) { m_delegate = std::move(d); }
    void showWithDelay(float seconds);
    void continueButtonClicked();
    void destroyMe();
    int trophyID() const { return m_trophyID; }
    std::string className() const override { return "TrophyAwardStandIn"; }
    void dumpState(nlohmann::json& state) const override;

private:
    int m_trophyID = 0;
    std::weak_ptr<HUDTrophyAnimationDelegate> m_delegate;
};

} // namespace play
