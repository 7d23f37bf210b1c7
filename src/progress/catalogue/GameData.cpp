/*
 * Turns the bundled catalogue into packs and keeps them, together with the live game state, in one
 * static storage that the other methods read. Load the packs before the first getGameState call:
 * the default state is built from the packs held at that moment and is not rebuilt when they
 * change. Packs are shared pointers, so refreshing the special packs changes the objects that
 * other holders already have. Level folders are read from disk at each request, with no cached
 * list.
 */
#include "progress/catalogue/GameData.h"

#include "progress/catalogue/SpecialComparing.h"

#include "frame/text/LocalizationHelper.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/PlistReader.h"

namespace progress {

namespace {

constexpr std::int64_t kColorChannelMask = 0xFF;

struct Storage {
    LevelPackList packs;
    GameStateRef state;
};

// Created on first use, so it is ready even when another source file calls in during static
// initialisation.
Storage& storage()
{
    static Storage s;
    return s;
}

engine::Color3B colorFrom(const platform::PlistValue& dict)
{
    const auto channel = [&](const char* key) {
        // Keeps the low eight bits instead of clamping: 255 stays 255, but 256 becomes 0 and 300
        // becomes 44.
        return static_cast<std::uint8_t>(dict.getInt(key) & kColorChannelMask);
    };
    return engine::Color3B{channel("red"), channel("green"), channel("blue")};
}

LevelPackRef packFrom(const platform::PlistValue& entry)
{
    auto pack = LevelPack::create();
    // Without an array the pack's list stays absent, while an empty array gives a present but
    // empty list. Entries that are not strings are dropped, so later levels move up.
    if (entry.get("levels").isArray()) {
        std::vector<std::string> levels;
        for (const auto& name : entry.getArray("levels"))
            if (name.isString()) levels.push_back(name.asString());
        pack->setLevels(std::move(levels));
    }
    // The id is independent of the catalogue position: updateSpecialLevelPacksState looks at the
    // id, getLevelsPacksByID at the position.
    pack->setLevelPackID(static_cast<std::uint32_t>(entry.getInt("id")));
    pack->setTitle(entry.getString("title"));
    pack->setBackground(entry.getString("background"));
    pack->setCardBackground(entry.getString("card_background"));
    pack->setThumbnail(entry.getString("thumbnail"));
    pack->setCard(entry.getString("card"));
    pack->setIcon(entry.getString("icon"));
    pack->setMusic(entry.getString("music"));
    pack->setLeaderboard(entry.getString("leaderboard"));
    pack->setUseColor(entry.getBool("color_levels"));
    pack->setUseNegativeLines(entry.getBool("negative_lines_color"));
    pack->setPlandrelColor(colorFrom(entry.get("plandrel_color")));
    pack->setGroupColor(colorFrom(entry.get("group_color")));
    const auto& offset = entry.get("close_button_offset");
    pack->setCloseButtonOffset(engine::Vec2(offset.getFloat("x"), offset.getFloat("y")));
    return pack;
}

} // namespace

void GameData::initLevelPacks()
{
    setLevelPacks(readLevelPacks(platform::Files::bundlePath(kCatalogueFileName)));
}

LevelPackList GameData::readLevelPacks(const std::filesystem::path& file)
{
    auto catalogue = platform::PlistReader::readFile(file);
    if (!catalogue) {
        PDLog("level-pack catalogue %s unreadable: %s", file.c_str(), catalogue.error().c_str());
        return {};
    }
    return levelPacksFromPlist(catalogue.value());
}

LevelPackList GameData::levelPacksFromPlist(const platform::PlistValue& catalogue)
{
    LevelPackList packs;
    for (const auto& entry : catalogue.getArray("packs"))
        packs.push_back(packFrom(entry)); // even a broken entry keeps its pack number
    return packs;
}

const LevelPackList& GameData::getLevelPacks() { return storage().packs; }

void GameData::setLevelPacks(LevelPackList packs) { storage().packs = std::move(packs); }

LevelPackRef GameData::getLevelsPacksByID(int n)
{
    const auto& packs = storage().packs;
    // With three packs, 1 gives index 0 and 3 gives index 2, while 0, 4 and negative numbers give
    // null. A null can also come from the list itself, since setLevelPacks takes it unchecked.
    if (n < 1 || n > static_cast<int>(packs.size())) return nullptr;
    return packs[static_cast<std::size_t>(n - 1)];
}

GameStateRef GameData::getGameState()
{
    auto& s = storage();
    // Built lazily and stored, so later calls return the same object until setGameState replaces
    // it. Setting null makes the next call build a new one.
    if (!s.state) s.state = GameState::defaultGameState(s.packs);
    return s.state;
}

void GameData::setGameState(GameStateRef state) { storage().state = std::move(state); }

bool GameData::hasGameState() { return storage().state != nullptr; }

GameMode GameData::currentGameMode()
{
    // Reads the storage directly, because getGameState would create a state as a side effect of
    // asking.
    const auto& state = storage().state;
    return state ? state->gameMode() : kGameModeNormal;
}

void GameData::resetGameState()
{
    // Going through getGameState guarantees a non-null state to copy from, even if none was live.
    auto old = getGameState();
    const std::uint32_t hints = old->hintsLeft();
    const auto music = old->currentMusic();
    // The live state is cleared before the default is made, so hasGameState is false in between.
    setGameState(nullptr);
    auto fresh = GameState::defaultGameState(getLevelPacks());
    fresh->setCurrentMusic(music);
    // Raises low counts only: 2 becomes 5, while 5 and 9 stay as they are.
    fresh->setHintsLeft(hints >= kHintsAfterReset ? hints : kHintsAfterReset);
    setGameState(fresh);
    // Posted last, so an observer that asks for the live state gets the new one with music and
    // hints already restored.
    platform::NotificationCenter::shared().postNotification(kSaveGameProgressEvent);
}

std::string GameData::getLevelNameForLevel(const std::string& levelName)
{
    return LocalizationHelper::localizeString(levelName, {}, LocalizationHelper::kLevelNamesTable);
}

std::string GameData::getGameModeName(GameMode mode)
{
    switch (mode) {
    case kGameModePro: return "Pro";
    case kGameModeAdvanced: return "Advanced";
    // An unknown mode value is also reported as Normal.
    default: return "Normal";
    }
}

int GameData::observeLanguageChanges()
{
    return LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Store, [](const std::string& code) {
        // The state is looked up at each change and not captured, so the listener keeps working
        // after a reset. It creates a state if none exists.
        getGameState()->setCurrentLang(code);
    });
}

void GameData::updateSpecialLevelPacksState()
{
    // A missing folder passes an absent list on to setLevels, which clears the names from an
    // earlier refresh.
    for (const auto& pack : storage().packs) {
        if (!pack) continue;
        if (pack->levelPackID() == LevelPack::DownloadedLevelsPackID) pack->setLevels(getDownloadedLevelsFilenames());
        else if (pack->levelPackID() == LevelPack::SavedLevelsPackID) pack->setLevels(getSavedLevelsFilenames());
    }
}

std::optional<std::vector<std::string>> GameData::getSavedLevelsFilenames()
{
    return getLevelsFilenamesInFolder(kSavedLevelsFolder);
}

std::optional<std::vector<std::string>> GameData::getDownloadedLevelsFilenames()
{
    return getLevelsFilenamesInFolder(kDownloadedLevelsFolder);
}

std::optional<std::vector<std::string>> GameData::getLevelsInFolder(const std::string& folder)
{
    const auto dir = platform::Files::documentsPath(folder);
    // Callers can tell a missing folder from an existing one without level files, which gives an
    // empty list. The extension test below is case-sensitive.
    if (!platform::Files::isDirectory(dir)) return std::nullopt;
    std::vector<std::string> names;
    for (auto& name : platform::Files::listDirectory(dir))
        if (name.ends_with(kLevelFileExtension)) names.push_back(std::move(name));
    return names;
}

std::optional<std::vector<std::string>> GameData::getLevelsFilenamesInFolder(const std::string& folder)
{
    auto names = getLevelsInFolder(folder);
    if (!names) return std::nullopt;
    const auto dir = platform::Files::documentsPath(folder);
    std::vector<std::string> paths;
    paths.reserve(names->size());
    for (const auto& name : *names) paths.push_back((dir / name).string());
    // Sorting comes after the folder is joined on, because a bare name would not locate the file
    // whose date is compared.
    SpecialComparing::sortByCreationDate(paths);
    return paths;
}

int GameData::getNumberOfSavedLevels()
{
    // Counts the bare names, which avoids building and sorting full paths.
    const auto names = getLevelsInFolder(kSavedLevelsFolder);
    return names ? static_cast<int>(names->size()) : 0;
}

int GameData::getNumberOfDownloadedLevels()
{
    const auto names = getLevelsInFolder(kDownloadedLevelsFolder);
    return names ? static_cast<int>(names->size()) : 0;
}

} // namespace progress
