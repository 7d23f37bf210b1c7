// The level-complete popup: drops in from above and counts the time score,
// then the stars score, then the total, one second each.
#pragma once

#include "platform/ui/AchievementBanner.h"
#include "play/hud/HUDElement.h"

namespace play {

class HUDLevelCompletePopup;
using HUDLevelCompletePopupRef = std::shared_ptr<HUDLevelCompletePopup>;

class HUDLevelCompletePopup final : public HUDElement {
public:
    static constexpr int kTimeScoreLabelTag = 301;
    static constexpr int kStarsScoreLabelTag = 302;
    static constexpr int kTotalScoreLabelTag = 303;
    static constexpr int kPlayTimeLabelTag = 304;
    static constexpr int kFirstEmptyStarTag = 22;
    static constexpr int kFirstFullStarTag = 401;
    // When each count starts after show(), and how long the whole sequence runs.
    static constexpr float kTimeCountStart = 0.5f;
    static constexpr float kCountGap = 1.6f;
    static constexpr float kAnimationDuration = 4.2f;

    static HUDLevelCompletePopupRef popup();
    HUDLevelCompletePopup() = default;

    void setScore(unsigned v) { m_totalScore = v; }
    void setTimeScore(unsigned v) { m_timeScore = v; }
    void setStarsScore(unsigned v) { m_starsScore = v; }
    void setStars(unsigned n);
    void setTime(float seconds);
    void show();
    void hide();
    bool isHidden() const { return m_hidden; }
    static float getAnimationDurection() { return kAnimationDuration; }
    unsigned timeScoreCounter() const { return m_timeScoreCounter; }
    unsigned starsScoreCounter() const { return m_starsScoreCounter; }
    unsigned totalScoreCounter() const { return m_totalScoreCounter; }
    unsigned timeScore() const { return m_timeScore; }
    unsigned starsScore() const { return m_starsScore; }
    unsigned totalScore() const { return m_totalScore; }

    void update(float dt) override;
    std::string className() const override { return "HUDLevelCompletePopup"; }
    void dumpState(nlohmann::json& state) const override;

private:
    enum class Count { None, Time, Stars, Total };
    void startCounting(Count c);

    unsigned m_timeScore = 0, m_starsScore = 0, m_totalScore = 0;
    unsigned m_timeScoreCounter = 0, m_starsScoreCounter = 0, m_totalScoreCounter = 0;
    // The exact running count, so small scores still count up within the second.
    float m_progress = 0;
    unsigned m_stars = 0;
    float m_time = 0;
    bool m_countTime = false, m_countStars = false, m_countTotal = false;
    bool m_hidden = true;
    // Achievement banners wait while the popup stands where they slide in.
    std::unique_ptr<platform::AchievementBanner::Hold> m_bannerHold;
};

} // namespace play
