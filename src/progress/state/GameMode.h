// The three game modes and how a stored mode number picks one.
#pragma once

#include <cstdint>

namespace progress {

using GameMode = std::uint32_t;

inline constexpr GameMode kGameModeNormal = 1;
inline constexpr GameMode kGameModeAdvanced = 2;
inline constexpr GameMode kGameModePro = 3;

// Any number other than 2 or 3 plays, saves and scores as Normal.
constexpr GameMode effectiveGameMode(GameMode mode)
{
    return (mode == kGameModeAdvanced || mode == kGameModePro) ? mode : kGameModeNormal;
}

} // namespace progress
