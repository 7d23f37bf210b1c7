// The player's settings a level reads when it is built: the game mode and the
// two rotation factors. The game state provides them; tests set them.
#pragma once

#include "play/game/GameMode.h"

#include <functional>

namespace play {

struct PlaySettings {
    static constexpr float kTabletRotationKoefficient = 0.02f;
    static constexpr float kPhoneRotationKoefficient = 0.036f;

    GameMode gameMode = GameMode::Normal;
    // Device factor (0.02 on tablets, 0.036 on phones) and the player's speed setting.
    float rotationKoefficient = 0.02f;
    float rotationSpeed = 1.0f;

    static PlaySettings current();
    // Where current() reads from; none gives the defaults above, with the
    // device's rotation factor.
    static void setProvider(std::function<PlaySettings()> provider);
};

} // namespace play
