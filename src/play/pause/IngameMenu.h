// The pause menu: a dimmed backdrop, four text buttons (continue, level
// select, level-pack select, main menu) and the sound and music switches.
// Closing it posts "hideMenu".
#pragma once

#include "engine/nodes/Layer.h"

#include <functional>

namespace play {

class IngameMenu;
using IngameMenuRef = std::shared_ptr<IngameMenu>;

class IngameMenu final : public engine::Layer {
public:
    static constexpr int kBackgroundTag = 101;
    static constexpr int kMenuTag = 102;
    static constexpr int kContinueTag = 103;
    static constexpr int kLevelSelectTag = 104;
    static constexpr int kLevelPackSelectTag = 105;
    static constexpr int kMainMenuTag = 106;
    static constexpr int kSoundTag = 107;
    static constexpr int kMusicTag = 108;
    static constexpr float kFadeTime = 0.4f;

    using Action = std::function<void()>;
    static IngameMenuRef menuTarget(Action continueSelector, Action levelsSelector, Action levelPacksSelector,
                                    Action mainMenuSelector);
    IngameMenu() = default;
    ~IngameMenu() override;

    void show();
    void showInstantly();
    void hide();
    void hideCompletely();
    void hideInstantly() { hideCompletely(); }
    void updateStatsOnSync();
    // Open: visible and not fading out completely yet.
    bool isOpen() const;

    void onExit() override;
    std::string className() const override { return "IngameMenu"; }

private:
    void initWithTarget(Action c, Action l, Action p, Action m);
    // The background, the menu and its six items, then the four labels.
    std::vector<engine::NodeRef> fadingNodes() const;
    std::vector<engine::NodeRef> labels() const;
    void setAllVisible(bool visible, uint8_t opacity);
};

} // namespace play
