// Sound effects the puzzle plays, routed to the audio engine the application
// installs (silent until then; tests install a recorder).
#pragma once

#include <functional>
#include <string>

namespace play {

class PlaySounds final {
public:
    using Player = std::function<void(const std::string& name, float volume, float pitch, float pan)>;

    static void setPlayer(Player player);
    static void playEffect(const std::string& name, float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f);
};

} // namespace play
