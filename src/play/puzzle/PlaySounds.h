// Sound effects the puzzle plays: to the shared audio engine, or to a
// player put in its place (tests record what would be heard).
#pragma once

#include <functional>
#include <string>

namespace play {

class PlaySounds final {
public:
    using Player = std::function<void(const std::string& name, float volume, float pitch, float pan)>;

    // None goes back to the audio engine.
    static void setPlayer(Player player);
    static void playEffect(const std::string& name, float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f);
};

} // namespace play
