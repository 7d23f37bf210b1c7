/*
 * Moves the live game state between GameData and its archive on disk. Loading goes from file bytes
 * through the unarchiver to a state that is installed in GameData, with a new game taking over
 * when there is no usable file. Saving goes the other way: the live state is archived completely
 * in memory, then handed to an atomic file write. A state must be installed before the first save,
 * so loading comes before the save observer can do its work. Failures travel as results, and the
 * load and save entry points log them.
 */
#include "progress/state/GameStateFile.h"

#include "progress/catalogue/GameData.h"

#include "platform/data/Date.h"
#include "platform/data/Files.h"
#include "platform/data/KeyedArchiver.h"
#include "platform/data/KeyedUnarchiver.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace progress {

namespace {

// Ties a record's archived class name to its decoder. T must offer kClassName and a static
// initWithCoder whose shared pointer converts to one of Archivable, which is why the lambda spells
// out its return type.
template <typename T>
void registerRecord()
{
    platform::KeyedUnarchiver::registerClass(
        T::kClassName, [](platform::KeyedUnarchiver& coder) -> std::shared_ptr<platform::Archivable> {
            return T::initWithCoder(coder);
        });
}

} // namespace

std::filesystem::path GameStateFile::path() { return platform::Files::documentsPath(kFileName); }

void GameStateFile::registerArchiveClasses()
{
    registerRecord<GameState>();
    registerRecord<LevelPackState>();
    registerRecord<LevelState>();
    registerRecord<LevelProgress>();
    registerRecord<PlandrelState>();
    registerRecord<PDCustomLevelState>();
}

platform::Result<std::vector<std::uint8_t>> GameStateFile::archive(const GameState& state,
                                                                  platform::PlistWriter::Format format)
{
    return platform::KeyedArchiver::archivedDataWithRootObject(state, kRootKey, format);
}

platform::Result<GameStateRef> GameStateFile::unarchive(std::span<const std::uint8_t> bytes)
{
    // Registration has to precede decoding, since the archive names its classes and the unarchiver
    // needs a decoder for each name. Doing it here spares callers a separate set-up step.
    registerArchiveClasses();
    return platform::KeyedUnarchiver::unarchiveObject<GameState>(bytes, kRootKey);
}

platform::Result<GameStateRef> GameStateFile::read(const std::filesystem::path& file)
{
    auto bytes = platform::Files::readFile(file);
    if (!bytes) return platform::Result<GameStateRef>::failure(bytes.error());
    return unarchive(bytes.value());
}

platform::Status GameStateFile::write(const GameState& state, const std::filesystem::path& file,
                                      platform::PlistWriter::Format format)
{
    // Archiving comes before the disk is touched, so a state that cannot be encoded leaves both
    // the folder and the old file as they were.
    auto data = archive(state, format);
    if (!data) return platform::Status::failure(data.error());
    // A bare file name has no parent path and skips the folder step.
    if (file.has_parent_path() && !platform::Files::isDirectory(file.parent_path())) {
        auto made = platform::Files::createDirectory(file.parent_path());
        if (!made) return made;
    }
    return platform::Files::writeFileAtomically(file, data.value());
}

std::optional<std::filesystem::path> GameStateFile::moveAside(const std::filesystem::path& file)
{
    auto aside = platform::Files::moveAside(file);
    if (!aside) PDLog("cannot move %s aside: %s", file.c_str(), std::strerror(errno));
    return aside;
}

void GameStateFile::loadGameState()
{
    const auto file = path();
    if (!platform::Files::exists(file)) {
        GameData::setGameState(GameState::defaultGameState());
        return;
    }
    auto state = read(file);
    if (state) {
        GameData::setGameState(state.value());
        return;
    }
    // The move happens before the new game is installed, while the original path still holds the
    // unreadable data.
    const auto aside = moveAside(file);
    PDLog("game state %s unreadable (%s); kept as %s, starting a new game", file.c_str(), state.error().c_str(),
          aside ? aside->c_str() : "(not moved)");
    GameData::setGameState(GameState::defaultGameState());
}

platform::Status GameStateFile::saveGameState()
{
    // Dereferences the live state without a check, so loadGameState() or another caller of
    // setGameState() must have run first.
    auto status = write(*GameData::getGameState(), path());
    if (!status) PDLog("saving the game state failed: %s", status.error().c_str());
    return status;
}

std::uint64_t GameStateFile::observeSaveEvents(std::function<void()> afterSave)
{
    // The address of this variable identifies the observer, not its value. Being static, it stays
    // valid after the function returns and is the same for each registration.
    static const char owner = 0;
    return platform::NotificationCenter::shared().addObserver(
        &owner, GameData::kSaveGameProgressEvent, [afterSave = std::move(afterSave)](const platform::Notification&) {
            saveGameState();
            if (afterSave) afterSave();
        });
}

} // namespace progress
