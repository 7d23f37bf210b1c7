// The game-state file in the documents folder: one keyed archive holding the
// live game state under its root key, read at start-up and rewritten whole
// and atomically on every save.
#pragma once

#include "progress/state/GameState.h"

#include "platform/data/Files.h"
#include "platform/data/PlistWriter.h"
#include "platform/data/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace progress {

class GameStateFile final {
public:
    static constexpr const char* kFileName = "pd_gameState_132.dat";
    static constexpr const char* kRootKey = "gameStateObject";
    // A damaged file is kept beside the new one under this mark and the time.
    static constexpr const char* kDamagedMark = platform::Files::kDamagedMark;

    GameStateFile() = delete;

    static std::filesystem::path path();

    // Lets archives name the six record classes. Safe to call again.
    static void registerArchiveClasses();

    // Start-up: installs the stored state, or the default one when there is
    // no file. A file that cannot be read back is moved aside (and logged)
    // and the default state is used, so the next save cannot destroy it.
    static void loadGameState();
    // Writes the live state; the old file stays intact when this fails.
    static platform::Status saveGameState();
    // Saves on every "eventSaveGameProgress", then runs afterSave (the cloud
    // upload) when given. Returns the observer id.
    static std::uint64_t observeSaveEvents(std::function<void()> afterSave = {});

    // The pieces, for tools and tests.
    static platform::Result<std::vector<std::uint8_t>> archive(
        const GameState& state, platform::PlistWriter::Format format = platform::PlistWriter::Format::Binary);
    static platform::Result<GameStateRef> unarchive(std::span<const std::uint8_t> bytes);
    static platform::Result<GameStateRef> read(const std::filesystem::path& file);
    static platform::Status write(const GameState& state, const std::filesystem::path& file,
                                  platform::PlistWriter::Format format = platform::PlistWriter::Format::Binary);
    // Renames a file to "<name>.damaged-YYYYMMDD-HHMMSS" (with a counter when
    // taken); the new path, or none when it could not be moved.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);
};

} // namespace progress
