// The banner that announces an achievement the service accepted: it slides
// in at the top of the screen, stays a moment and slides out; banners wait
// in a queue and show one at a time, above every scene (the director's
// notification node).
#pragma once

#include "engine/nodes/Node.h"

#include <deque>
#include <memory>
#include <string>

namespace platform {

class AchievementBanner final {
public:
    static constexpr const char* kBackgroundImage = "gk-notification.png";
    static constexpr const char* kDefaultIcon = "gk-icon.png";
    static constexpr const char* kDefaultTitle = "Achievement Unlocked";
    // The banner's lines: bold 15 points, regular 11 shrinking to 10 to fit,
    // drawn with bitmap fonts of the bundle scaled from their own sizes. Both
    // shrink to fit the banner and neither comes out smaller than readable
    // text (ModalLayer::smallestTextPoints), which lifts the second line to
    // 12 points on tablets.
    static constexpr const char* kTitleFont = "myriadpro_white_24_bold.fnt";
    static constexpr float kTitlePoints = 15.0f;
    static constexpr const char* kMessageFont = "myriadpro_white_15pts.fnt";
    static constexpr float kMessagePoints = 11.0f;
    static constexpr float kMessageMinimumPoints = 10.0f;
    // Texts keep off the banner's rounded ends.
    static constexpr float kTextMargin = 8.0f;
    static constexpr float kTabletWidthFactor = 0.6f;
    static constexpr float kPhoneWidthFactor = 0.88f;
    // On phones the banner stops short of the top corners, where the screens
    // keep their menu and restart buttons.
    static constexpr float kPhoneCornerWidth = 100.0f;
    static constexpr float kHeight = 52.0f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kShowSeconds = 2.0f;
    static constexpr int kBannerTag = 7301;

    struct Entry {
        std::string title;
        std::string message;
        std::string image;
    };

    static AchievementBanner& shared();

    AchievementBanner() = default;
    AchievementBanner(const AchievementBanner&) = delete;
    AchievementBanner& operator=(const AchievementBanner&) = delete;

    // Queues a banner; shows it at once when none is showing.
    void notify(std::string title, std::string message, std::string image);

    // While a hold is kept the banners wait: a screen's own panel stands where
    // they slide in. A banner on screen when the first hold begins goes back
    // to the head of the queue and shows whole once the last hold is released.
    class Hold final {
    public:
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        friend class AchievementBanner;
        explicit Hold(AchievementBanner& banner) : m_banner(banner) {}
        AchievementBanner& m_banner;
    };
    std::unique_ptr<Hold> hold();
    bool isHeld() const { return m_holds > 0; }

    // The banner's width on a screen of this width.
    static float widthFor(float screenWidth, bool tablet);

    bool isShowing() const { return m_showing.has_value(); }
    const std::optional<Entry>& showing() const { return m_showing; }
    std::size_t waiting() const { return m_queue.size(); }
    // Drops everything (a new director).
    void reset();

private:
    void showNext();
    void finished();

    void release();

    int m_holds = 0;
    std::deque<Entry> m_queue;
    std::optional<Entry> m_showing;
    std::weak_ptr<engine::Node> m_node;
};

} // namespace platform
