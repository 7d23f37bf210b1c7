// The three ways a level can be played; any other number plays as Normal.
#pragma once

namespace play {

enum class GameMode : unsigned { Normal = 1, Advanced = 2, Pro = 3 };

// Normalises a stored mode number: anything but 2 or 3 is Normal.
constexpr GameMode gameModeFromNumber(unsigned n)
{
    return n == 2 ? GameMode::Advanced : n == 3 ? GameMode::Pro : GameMode::Normal;
}

} // namespace play
