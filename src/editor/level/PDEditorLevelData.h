// The record of one level file (name, author, date, theme and the pictures
// a reader decoded) and the home of the readers the editor, the browsers,
// the custom-level game and the shared-level viewer use.
#pragma once

#include "editor/level/PDLevelFile.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "platform/data/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PDEditorLevelData;
using PDEditorLevelDataRef = std::shared_ptr<PDEditorLevelData>;

class PDEditorLevelData final {
public:
    // The theme of a new level, and of a file whose theme the catalogue lacks.
    static constexpr std::int64_t kDefaultTheme = 1;
    static constexpr engine::Color3B kNoThemeCardColor{255, 255, 255};

    // The full read: every picture and the level data; none when no file is
    // at the path or it is not a level file (the line art must decode).
    static PDEditorLevelDataRef getSavelLevelData(const std::string& path);
    // Only the level data, no pictures.
    static PDEditorLevelDataRef getSavedLevelShortInfo(const std::string& path);
    // What a browser thumbnail shows: the thumbnail picture, name, theme, date.
    static PDEditorLevelDataRef getSavedLevelThumbnailData(const std::string& path);

    // Analytics, the file, then its statistics (also when the file would not go).
    static void deleteSavedLevelDataFile(const std::string& path);
    // ".pdlevel" files in the player's own folder.
    static int getNumberOfSavedLevels();

    // The catalogue pack's line colour; white past the catalogue.
    static engine::Color3B getCardColorFromThemeID(std::int64_t theme);
    // That pack's thumbnail picture; none past the catalogue.
    static std::optional<std::string> getCardImageFilenameFromThemeID(std::int64_t theme);
    // A theme index that names a pack, or the default theme.
    static std::int64_t validTheme(std::int64_t theme);

    // Earlier first.
    static bool compareByDate(const PDEditorLevelData& a, const PDEditorLevelData& b) { return a.date < b.date; }
    std::string description() const;

    std::string levelName;
    std::string authorName;
    std::string fileName;
    platform::Date date;
    std::int64_t theme = kDefaultTheme;
    std::optional<engine::Image> originalImage;
    std::optional<engine::Image> filteredImage;
    std::optional<engine::Image> thumbnail;

private:
    static PDEditorLevelDataRef readWith(const std::string& path, unsigned parts, unsigned required);
};
