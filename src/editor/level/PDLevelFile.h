// The ".pdlevel" file: a keyed archive with the photo, the line art that is
// played, a small thumbnail and the level's name, author, date and theme.
// Files come back from other players, so the reader trusts nothing: a value
// of the wrong kind, a picture that does not decode as PNG, an unknown
// class, a cycle or a dangling reference gives no contents at all.
#pragma once

#include "engine/render/Image.h"
#include "platform/data/Date.h"
#include "platform/data/Files.h"
#include "platform/data/PlistValue.h"
#include "platform/data/Result.h"
#include "progress/catalogue/GameData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class PDLevelFile final {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The archive's top-level keys, in the order the writer encodes them.
    static constexpr const char* kOriginalImageKey = "original_image.png";
    static constexpr const char* kFilteredImageKey = "filtered_image.png";
    static constexpr const char* kThumbnailImageKey = "thumbnail_image.png";
    static constexpr const char* kLevelDataKey = "level_data.plist";
    // Inside "level_data.plist".
    static constexpr const char* kLevelDataDictionaryKey = "levelData";
    static constexpr const char* kLevelNameKey = "levelName";
    static constexpr const char* kAuthorNameKey = "authorName";
    static constexpr const char* kDateKey = "date";
    static constexpr const char* kThemeKey = "theme";

    // File names: "level" "-" N ".pdlevel".
    static constexpr const char* kFileNamePrefix = "level";
    static constexpr const char* kFileNameSeparator = "-";
    static constexpr const char* kFileNameDot = ".";
    // The player's own folder holds at most this many level files.
    static constexpr int kMaxSavedLevels = progress::GameData::kMaxSavedLevels;
    // What the writer answers besides a level number.
    static constexpr int kSaveFailed = 0;
    static constexpr int kFolderFull = -11;

    // The photo is fitted into the canvas frame and the thumbnail into a
    // tenth of it.
    static constexpr float kPhotoScale = 1.0f;
    static constexpr float kThumbnailScale = 0.1f;

    // Limits on outside files: the whole file, and each picture's sides
    // (checked in the PNG header before anything is decoded).
    static constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;
    static constexpr int kMaxPictureSide = 4096;
    static constexpr std::size_t kMaxTextBytes = 4096;

    // Which parts a reader decodes.
    enum Part : unsigned {
        kOriginal = 1u << 0,
        kFiltered = 1u << 1,
        kThumbnail = 1u << 2,
        kLevelData = 1u << 3,
    };
    static constexpr unsigned kFullRead = kOriginal | kFiltered | kThumbnail | kLevelData;
    static constexpr unsigned kShortRead = kLevelData;
    static constexpr unsigned kThumbnailRead = kThumbnail | kLevelData;

    struct Contents {
        // PNG data as stored; absent when not written or not read.
        std::optional<Bytes> originalPng;
        std::optional<Bytes> filteredPng;
        std::optional<Bytes> thumbnailPng;
        std::string levelName;
        std::string authorName;
        platform::Date date;
        std::int64_t theme = 0;
    };

    PDLevelFile() = delete;

    // The archive of `contents`: the parts present, in the writer's key order.
    static platform::Result<Bytes> encode(const Contents& contents);
    // Reads the parts asked for; `required` of them must be there and
    // decode. The level data is required whenever it is asked for.
    static platform::Result<Contents> decode(std::span<const std::uint8_t> bytes, unsigned parts, unsigned required);
    static platform::Result<Contents> read(const platform::Files::Path& path, unsigned parts, unsigned required);

    // A PNG the game can show: the signature, a header within the side
    // limit, and a clean decode.
    static platform::Result<engine::Image> decodePicture(std::span<const std::uint8_t> png);
    static Bytes encodePicture(const engine::Image& image);

    // ---- the player's folder ----
    static platform::Files::Path savedLevelsFolder();
    // Names ending in ".pdlevel" in a folder (empty when there is none).
    static std::vector<std::string> levelFileNames(const platform::Files::Path& folder);
    // 1 + the largest number among the names (1 for none).
    static int nextLevelNumber(const std::vector<std::string>& names);
    static std::string fileNameForLevel(int number);
    // The text between the first "-" and the next "." of the last path
    // component as a number; 0 when there is none or it is not a number
    // that fits.
    static int getLevelIDFromFilename(const std::string& path);
    // The text between the first `start` and the first `end` after it; none
    // when either is missing.
    static std::optional<std::string> stringBetweenString(const std::string& text, const std::string& start,
                                                          const std::string& end);

    struct SaveRequest {
        std::string levelName;
        std::string authorName;
        std::optional<engine::Image> originalImage;   // fitted into the frame before it is stored
        engine::Image canvasImage;                     // the line art as played
        std::int64_t theme = 0;
        platform::Date date;
    };
    // Writes a new numbered file into `folder` (made when missing, its parent
    // must exist): the new number, kFolderFull with 64 files there already,
    // kSaveFailed when the folder cannot be made or the write fails.
    static int saveLevel(const platform::Files::Path& folder, const SaveRequest& request);
};
