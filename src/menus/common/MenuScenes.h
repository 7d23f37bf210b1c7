// Puts the menu screens into the scene router's table.
#pragma once

class MenuScenes final {
public:
    MenuScenes() = delete;
    // The main menu (1), the level-pack selection (4) and the level selection (5).
    static void registerTargetScenes();
};
