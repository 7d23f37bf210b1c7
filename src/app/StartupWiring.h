// Fills the start-up hooks, the router's table and the sound settings with
// what the catalogue, the game state and the screens of the higher layers
// offer, so the frame can call them without including them.
#pragma once

class StartupWiring final {
public:
    StartupWiring() = delete;

    // Safe to call again (tests): each entry is replaced, never doubled.
    static void install();
};
