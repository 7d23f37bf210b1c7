// Fills the start-up hooks, the router's table and the sound settings with
// what the catalogue, the game state and the screens of the higher layers
// offer, so the frame can call them without including them.
#pragma once

#include <cstdint>

class StartupWiring final {
public:
    StartupWiring() = delete;

    // Safe to call again (tests): each entry is replaced, never doubled.
    static void install();

    // The puzzle's start poses and plane layouts, the snow and the main menu's
    // button shuffle all draw from here: the same seed plays the same game.
    static void seedRandomSources(std::uint32_t seed);
};
