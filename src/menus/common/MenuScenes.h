// Puts the menu screens into the scene router's table.
#pragma once

class MenuScenes final {
public:
    MenuScenes() = delete;
    // The main menu (1), the level-pack selection (4), the level selection (5),
    // the trophy room (7) and the game-mode selection (10).
    static void registerTargetScenes();
};
