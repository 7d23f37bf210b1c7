/*
 * Turns level files into records and looks up what a theme stands for. The three readers differ
 * only in the parts they ask for and the parts they insist on; all of them go through readWith,
 * which lets PDLevelFile check the file, then decodes the pictures and corrects the theme. Every
 * theme lookup rests on packForTheme, so they agree on which themes exist.
 */
#include "editor/level/PDEditorLevelData.h"

#include "frame/analytics/LogAPIHelper.h"
#include "platform/host/Log.h"
#include "progress/catalogue/GameData.h"

#include <cstdio>

namespace {

// Themes count from zero: with 12 packs, 0 to 11 find one, while -1 and 12 give null. The
// comparison is made in 64 bits before the cast, so a huge number from a file cannot wrap round to
// a valid index.
const progress::LevelPack* packForTheme(std::int64_t theme)
{
    const auto& packs = progress::GameData::getLevelPacks();
    if (theme < 0 || theme >= static_cast<std::int64_t>(packs.size())) return nullptr;
    return packs[static_cast<std::size_t>(theme)].get();
}

// PDLevelFile has already refused pictures that do not decode, so for a record an empty result
// means the file held no such picture or it was not asked for.
std::optional<engine::Image> picture(const std::optional<PDLevelFile::Bytes>& png)
{
    if (!png) return std::nullopt;
    auto decoded = PDLevelFile::decodePicture(*png);
    if (!decoded) return std::nullopt;
    return std::move(decoded).value();
}

} // namespace

PDEditorLevelDataRef PDEditorLevelData::readWith(const std::string& path, unsigned parts, unsigned required)
{
    auto contents = PDLevelFile::read(path, parts, required);
    if (!contents) {
        // A path with no file gives null without a log entry; only a file that is there but cannot
        // be read is reported.
        if (platform::Files::exists(path)) PDLog("Unreadable level file %s: %s", path.c_str(), contents.error().c_str());
        return nullptr;
    }
    auto record = std::make_shared<PDEditorLevelData>();
    PDLevelFile::Contents& c = contents.value();
    record->levelName = std::move(c.levelName);
    record->authorName = std::move(c.authorName);
    record->fileName = path;
    record->date = c.date;
    record->theme = validTheme(c.theme);
    record->originalImage = picture(c.originalPng);
    record->filteredImage = picture(c.filteredPng);
    record->thumbnail = picture(c.thumbnailPng);
    return record;
}

PDEditorLevelDataRef PDEditorLevelData::getSavelLevelData(const std::string& path)
{
    // The photo and the thumbnail may be missing without failing the read; their fields then stay
    // empty.
    return readWith(path, PDLevelFile::kFullRead, PDLevelFile::kFiltered | PDLevelFile::kLevelData);
}

PDEditorLevelDataRef PDEditorLevelData::getSavedLevelShortInfo(const std::string& path)
{
    return readWith(path, PDLevelFile::kShortRead, PDLevelFile::kLevelData);
}

PDEditorLevelDataRef PDEditorLevelData::getSavedLevelThumbnailData(const std::string& path)
{
    // Here the thumbnail is a must, so a file without one gives null even if its level data is
    // good.
    auto record = readWith(path, PDLevelFile::kThumbnailRead, PDLevelFile::kThumbnail | PDLevelFile::kLevelData);
    // The browsers show no author.
    if (record) record->authorName.clear();
    return record;
}

void PDEditorLevelData::deleteSavedLevelDataFile(const std::string& path)
{
    LogAPIHelper::editorLevelDeleted();
    if (auto removed = platform::Files::remove(path); !removed)
        PDLog("Unable to delete file: %s", removed.error().c_str());
    progress::GameData::getGameState()->removeLevelFromCustomStatsWithFilename(path);
}

int PDEditorLevelData::getNumberOfSavedLevels()
{
    return static_cast<int>(PDLevelFile::levelFileNames(PDLevelFile::savedLevelsFolder()).size());
}

engine::Color3B PDEditorLevelData::getCardColorFromThemeID(std::int64_t theme)
{
    const progress::LevelPack* pack = packForTheme(theme);
    return pack ? pack->plandrelColor() : kNoThemeCardColor;
}

std::optional<std::string> PDEditorLevelData::getCardImageFilenameFromThemeID(std::int64_t theme)
{
    const progress::LevelPack* pack = packForTheme(theme);
    if (!pack) return std::nullopt;
    return pack->thumbnail();
}

std::int64_t PDEditorLevelData::validTheme(std::int64_t theme)
{
    // In a catalogue of 12 packs, theme 0 stays 0 and theme 50 becomes 1.
    return packForTheme(theme) ? theme : kDefaultTheme;
}

std::string PDEditorLevelData::description() const
{
    // The local buffers hide the fields of the same name, hence the explicit this. The longest
    // 64-bit number takes 20 characters and fits; snprintf cuts an overlong date short instead of
    // writing past the buffer.
    char theme[32];
    std::snprintf(theme, sizeof theme, "%lld", static_cast<long long>(this->theme));
    char date[64];
    std::snprintf(date, sizeof date, "%.3f", this->date.secondsSince2001());
    return "\nLevel name: " + levelName + " \nAuthor name: " + authorName + "\nTheme: " + theme + "\nDate: " + date;
}
