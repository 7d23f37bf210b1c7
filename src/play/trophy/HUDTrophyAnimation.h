// The ceremony of a trophy won in play: the screen darkens, curtains slide
// in, a spotlight lights the trophy, a header drops in, the title plate rises
// and a continue button comes up; continue plays it all in reverse, then the
// overlay tells its delegate and removes itself. It takes every touch from
// the moment it is made until it is gone.
#pragma once

#include "engine/nodes/Layer.h"
#include "platform/ui/AchievementBanner.h"
#include "play/trophy/HUDTrophyAnimationDelegate.h"

#include <memory>

namespace play {

class HUDTrophyAnimation;
using HUDTrophyAnimationRef = std::shared_ptr<HUDTrophyAnimation>;
class HUDTrophyButtonContinue;

class HUDTrophyAnimation final : public engine::Layer {
public:
    // Children by tag.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kCurtainLeftTag = 2;
    static constexpr int kCurtainRightTag = 3;
    static constexpr int kSpotlightTag = 4;
    static constexpr int kIconTag = 5;
    static constexpr int kHeaderTag = 6;
    static constexpr int kTitleTag = 7;
    static constexpr int kContinueTag = 8;   // inside the menu
    static constexpr int kMenuTag = 9;

    // Opening, in seconds after show.
    static constexpr float kCurtainsIn = 0.5f;
    static constexpr float kSpotlightOn = 1.0f;
    static constexpr float kIconIn = 2.0f;
    static constexpr float kHeaderIn = 2.5f;
    static constexpr float kTitleIn = 3.5f;
    static constexpr float kContinueIn = 5.5f;
    // Closing, in seconds after the continue tap.
    static constexpr float kSpotlightOff = 0.3f;
    static constexpr float kCurtainsOut = 0.6f;
    static constexpr float kBackgroundOut = 0.9f;
    static constexpr float kDestroy = 2.0f;

    static HUDTrophyAnimationRef awardTrophyWithID(int trophyID);
    // Makes this the ceremony the HUD stages for every trophy won in play.
    static void install();
    HUDTrophyAnimation() = default;

    void setDelegate(std::weak_ptr<HUDTrophyAnimationDelegate> delegate) { m_delegate = std::move(delegate); }
    void showWithDelay(float seconds);
    void show();
    void continueButtonClicked();
    void hide();
    void destroyMe();

    int trophyID() const { return m_trophyID; }
    std::shared_ptr<HUDTrophyButtonContinue> continueButton() const;

    std::string className() const override { return "HUDTrophyAnimation"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void initWithTrophyWithID(int trophyID);
    template <class T>
    std::shared_ptr<T> piece(int tag) const
    {
        return getChildByTag<T>(tag);
    }

    int m_trophyID = 0;
    std::weak_ptr<HUDTrophyAnimationDelegate> m_delegate;
    // Achievement banners wait while the ceremony's header stands where they slide in.
    std::unique_ptr<platform::AchievementBanner::Hold> m_bannerHold;
};

} // namespace play
