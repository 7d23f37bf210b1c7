// Puts the menu screens into the scene router's table.
#pragma once

class MenuScenes final {
public:
    MenuScenes() = delete;
    // The main menu (1), the level-pack selection (4), the level selection (5),
    // the trophy room (7), the game-mode selection (10) and the settings
    // screens: options (2), credits (3), more games (8), language (11), cloud settings (17).
    static void registerTargetScenes();
};
