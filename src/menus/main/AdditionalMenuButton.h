// The round menu buttons of the main menu: each picture carries a sketchy
// frame animation played in a shuffled order, so neighbours do not flicker
// in step.
#pragma once

#include "frame/ui/MenuButton.h"

#include <array>
#include <cstdint>
#include <random>

class AdditionalMenuButton : public MenuButton {
public:
    static constexpr const char* kFrameFormat = "menubutton_frame%d.png";
    static constexpr int kFrames = 5;
    static constexpr float kFrameSeconds = 0.1f;
    static constexpr float kTabletFrameCentre = 64, kPhoneFrameCentre = 32;

    // A button of the asking class from one picture file (normal and pressed alike).
    template <class T>
    static std::shared_ptr<T> buttonWithFile(const std::string& file, Callback callback)
    {
        auto button = std::make_shared<T>(nullptr, nullptr, nullptr, std::move(callback));
        button->initWithFile(file);
        return button;
    }
    using MenuButton::MenuButton;
    void initWithFile(const std::string& file);

    // The frame order: 1..5 shuffled by swapping entry i with i + (r mod (5 - i)).
    static std::array<int, kFrames> shuffledFrameOrder();
    // The buttons' own generator (the process's generator is left alone);
    // seeded with the time in whole seconds until start-up or a test seeds it.
    static void seedShuffle(std::uint32_t seed);

    void hide() { hideCompletely(); }
    void hideCompletely() { setVisible(false); }

    std::string className() const override { return "AdditionalMenuButton"; }

private:
    static std::minstd_rand& generator();
};

// To the trophy room.
class TrophiesMenuButton final : public AdditionalMenuButton {
public:
    static constexpr const char* kImage = "menu_button_trophies.png";
    static std::shared_ptr<TrophiesMenuButton> buttonWithTarget(Callback callback)
    {
        return buttonWithFile<TrophiesMenuButton>(kImage, std::move(callback));
    }
    using AdditionalMenuButton::AdditionalMenuButton;
    std::string className() const override { return "TrophiesMenuButton"; }
};

// To the game service's achievements.
class AchievementsMenuButton final : public AdditionalMenuButton {
public:
    static constexpr const char* kImage = "menu_button_achievements.png";
    static std::shared_ptr<AchievementsMenuButton> buttonWithTarget(Callback callback)
    {
        return buttonWithFile<AchievementsMenuButton>(kImage, std::move(callback));
    }
    using AdditionalMenuButton::AdditionalMenuButton;
    std::string className() const override { return "AchievementsMenuButton"; }
};

// To the options.
class OptionsMenuButton final : public AdditionalMenuButton {
public:
    static constexpr const char* kImage = "menu_button_options.png";
    static std::shared_ptr<OptionsMenuButton> buttonWithTarget(Callback callback)
    {
        return buttonWithFile<OptionsMenuButton>(kImage, std::move(callback));
    }
    using AdditionalMenuButton::AdditionalMenuButton;
    std::string className() const override { return "OptionsMenuButton"; }
};

// To the game service's leaderboards.
class LeaderboardButton final : public AdditionalMenuButton {
public:
    static constexpr const char* kImage = "menu_button_leaderboards.png";
    static std::shared_ptr<LeaderboardButton> buttonWithTarget(Callback callback)
    {
        return buttonWithFile<LeaderboardButton>(kImage, std::move(callback));
    }
    using AdditionalMenuButton::AdditionalMenuButton;
    std::string className() const override { return "LeaderboardButton"; }
};
