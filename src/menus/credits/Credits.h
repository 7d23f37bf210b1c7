// The credits screen: one text column that scrolls up behind two covers and
// starts over for as long as the screen is open.
#pragma once

#include "frame/ui/PDScene.h"
#include "menus/credits/CreditsText.h"

class Credits;
using CreditsRef = std::shared_ptr<Credits>;

class Credits final : public PDScene {
public:
    static constexpr int kTextTag = 302;
    static constexpr int kTopCoverTag = 303, kBottomCoverTag = 304, kHeaderTag = 305, kMenuTag = 306, kClipTag = 307;
    static constexpr float kFirstWaitSeconds = 2;
    static constexpr float kPassSeconds = 40;
    // Distances tablet / phone: the first pass rises from the centre; later
    // passes start this much lower and rise the whole length.
    static constexpr float kTabletFirstRise = 2048, kPhoneFirstRise = 1024;
    static constexpr float kTabletPassRise = 2304, kPhonePassRise = 1152;

    static engine::SceneRef scene();
    static CreditsRef layer();
    Credits() = default;
    void init();

    void backButtonClicked();
    // One more pass of the scroll.
    void startAgain();

    CreditsTextRef text() const
    {
        auto clip = getChildByTag(kClipTag);
        return clip ? clip->getChildByTag<CreditsText>(kTextTag) : nullptr;
    }
    int passesWatched() const { return m_passesWatched; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string className() const override { return "Credits"; }
    void dumpState(nlohmann::json& state) const override;

private:
    int m_passesWatched = 0;
};
