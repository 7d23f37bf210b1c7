/*
 * Reads, writes, names and numbers level files. A file is a keyed archive holding up to three PNG
 * pictures and a nested dictionary with the name, author, date and theme; encode and decode must
 * agree on its keys and nesting. Reading goes from read to decode, which hands back complete
 * contents or a message, never a half-filled result. Saving checks the folder, picks a number from
 * the names found there, encodes everything in memory and writes last. No separate counter is
 * kept, so the file names themselves must stay readable as numbers.
 */
#include "editor/level/PDLevelFile.h"

#include "editor/lineart/PDImageFilters.h"
#include "platform/data/KeyedArchiver.h"
#include "platform/data/KeyedUnarchiver.h"
#include "platform/host/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace {

using platform::PlistValue;
using Bytes = PDLevelFile::Bytes;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, chunk length, "IHDR", width, height.
constexpr std::size_t kPngHeaderBytes = 24;
// Eight signature bytes, four of chunk length and four of chunk name put the width at 16; four
// bytes each for width and height end the header at 24.
constexpr std::size_t kPngWidthOffset = 16;
constexpr std::size_t kPngHeightOffset = 20;
// Pictures are stored well compressed: the files travel over the network.
constexpr int kPngCompression = 6;

// PNG stores the most significant byte first: 0, 0, 4, 0 gives 1024. Each byte is widened to
// unsigned before the shift, as a plain int could overflow when shifted by 24.
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Gives the refusals of encode, decode and read one common prefix. decodePicture leaves it out,
// since decode wraps its message in a refusal of its own.
template <typename T>
platform::Result<T> refuse(std::string message)
{
    return platform::Result<T>::failure("level file: " + std::move(message));
}

} // namespace

// ---------------------------------------------------------------- archive

platform::Result<Bytes> PDLevelFile::encode(const Contents& contents)
{
    // A picture that is absent gets no key at all, which is how decode recognises it as absent.
    platform::KeyedArchiver archiver;
    if (contents.originalPng) archiver.encodeData(kOriginalImageKey, *contents.originalPng);
    if (contents.filteredPng) archiver.encodeData(kFilteredImageKey, *contents.filteredPng);
    if (contents.thumbnailPng) archiver.encodeData(kThumbnailImageKey, *contents.thumbnailPng);
    PlistValue::Dictionary data;
    data[kLevelNameKey] = PlistValue(contents.levelName);
    data[kAuthorNameKey] = PlistValue(contents.authorName);
    data[kDateKey] = PlistValue(contents.date);
    data[kThemeKey] = PlistValue(contents.theme);
    PlistValue::Dictionary levelData;
    levelData[kLevelDataDictionaryKey] = PlistValue(std::move(data));
    archiver.encodeDictionary(kLevelDataKey, levelData);
    if (!archiver.error().empty()) return refuse<Bytes>(archiver.error());
    return archiver.archivedData();
}

platform::Result<PDLevelFile::Contents> PDLevelFile::decode(std::span<const std::uint8_t> bytes, unsigned parts,
                                                            unsigned required)
{
    using R = platform::Result<Contents>;
    // Repeated here although read passes the same limit, because decode accepts bytes from any
    // caller.
    if (bytes.size() > kMaxFileBytes) return refuse<Contents>("the file is larger than a level file can be");
    auto opened = platform::KeyedUnarchiver::fromData(bytes);
    if (!opened) return refuse<Contents>(opened.error());
    platform::KeyedUnarchiver& coder = opened.value();
    // A part can be required only if it was asked for: with just the level data requested, a
    // required thumbnail is dropped from the mask. The level data becomes required whenever it is
    // requested, whatever the caller passed.
    required &= parts;
    if (parts & kLevelData) required |= kLevelData;

    Contents out;
    struct Picture {
        Part part;
        const char* key;
        std::optional<Bytes>* slot;
    };
    const Picture pictures[] = {{kOriginal, kOriginalImageKey, &out.originalPng},
                                {kFiltered, kFilteredImageKey, &out.filteredPng},
                                {kThumbnail, kThumbnailImageKey, &out.thumbnailPng}};
    // An optional picture may be missing, but one that is present must be data and must decode, or
    // the whole file is refused. The decoded pixels are thrown away; only the PNG bytes are kept,
    // and a caller that wants the image decodes them again.
    for (const Picture& picture : pictures) {
        if (!(parts & picture.part)) continue;
        if (!coder.containsValue(picture.key)) {
            if (required & picture.part) return refuse<Contents>(std::string("no \"") + picture.key + "\"");
            continue;
        }
        PlistValue value = coder.decodeValue(picture.key);
        if (coder.failed()) return refuse<Contents>(coder.error());
        if (!value.isData()) return refuse<Contents>(std::string("\"") + picture.key + "\" is not data");
        // The pictures must decode, or a player would open an empty level.
        if (auto decoded = decodePicture(value.asData()); !decoded)
            return refuse<Contents>(std::string("\"") + picture.key + "\": " + decoded.error());
        *picture.slot = value.asData();
    }

    if (parts & kLevelData) {
        PlistValue wrapper = coder.decodeValue(kLevelDataKey);
        if (coder.failed()) return refuse<Contents>(coder.error());
        if (!wrapper.isDictionary()) return refuse<Contents>(std::string("no \"") + kLevelDataKey + "\" dictionary");
        const PlistValue& data = wrapper.get(kLevelDataDictionaryKey);
        if (!data.isDictionary()) return refuse<Contents>(std::string("no \"") + kLevelDataDictionaryKey + "\" dictionary");
        // Missing text leaves the default in place and counts as success; a wrong type or too long
        // a text refuses the file. The limit is in bytes, so a name with accented letters reaches
        // it with fewer characters.
        auto text = [&](const char* key, std::string& slot) -> bool {
            const PlistValue& v = data.get(key);
            if (v.isNone()) return true;
            if (!v.isString() || v.asString().size() > kMaxTextBytes) return false;
            slot = v.asString();
            return true;
        };
        if (!text(kLevelNameKey, out.levelName)) return refuse<Contents>("the level name is not a short string");
        if (!text(kAuthorNameKey, out.authorName)) return refuse<Contents>("the author name is not a short string");
        const PlistValue& date = data.get(kDateKey);
        // A missing date keeps the default. One that is not finite is refused, because sorting
        // records by date needs values that compare consistently, and NaN does not.
        if (!date.isNone()) {
            if (!date.isDate() || !std::isfinite(date.asDate()->secondsSince2001()))
                return refuse<Contents>("the date is not a date");
            out.date = *date.asDate();
        }
        const PlistValue& theme = data.get(kThemeKey);
        // Any number passes at this level; PDEditorLevelData::validTheme later decides whether it
        // names a pack.
        if (!theme.isNone()) {
            if (!theme.isNumber()) return refuse<Contents>("the theme is not a number");
            out.theme = theme.asInt();
        }
    }
    return R::success(std::move(out));
}

platform::Result<PDLevelFile::Contents> PDLevelFile::read(const platform::Files::Path& path, unsigned parts,
                                                          unsigned required)
{
    if (!platform::Files::exists(path) || platform::Files::isDirectory(path))
        return refuse<Contents>("no file at " + path.string());
    auto bytes = platform::Files::readFile(path, kMaxFileBytes);
    if (!bytes) return refuse<Contents>(bytes.error());
    return decode(bytes.value(), parts, required);
}

// ---------------------------------------------------------------- pictures

platform::Result<engine::Image> PDLevelFile::decodePicture(std::span<const std::uint8_t> png)
{
    using R = platform::Result<engine::Image>;
    // The length is tested first because the comparisons and the two size reads below reach up to
    // byte 24.
    if (png.size() < kPngHeaderBytes || std::memcmp(png.data(), kPngSignature, sizeof kPngSignature) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return R::failure("not a PNG picture");
    const std::uint32_t width = bigEndian32(png.data() + kPngWidthOffset);
    const std::uint32_t height = bigEndian32(png.data() + kPngHeightOffset);
    // The size is judged from the header before any pixels are decoded, so a small file claiming
    // an enormous picture is turned away cheaply. The comparison is unsigned: a value with its top
    // bit set counts as too large, not as negative.
    if (width == 0 || height == 0 || width > std::uint32_t(kMaxPictureSide) || height > std::uint32_t(kMaxPictureSide))
        return R::failure("the picture's size is out of bounds");
    auto image = engine::Image::decode(png.data(), png.size());
    if (!image) return R::failure("the picture does not decode: " + image.error());
    return R::success(std::move(image).value());
}

Bytes PDLevelFile::encodePicture(const engine::Image& image)
{
    return image.encodePng(engine::PngAlpha::Keep, kPngCompression);
}

// ---------------------------------------------------------------- folder and names

platform::Files::Path PDLevelFile::savedLevelsFolder()
{
    return platform::Files::documentsPath(progress::GameData::kSavedLevelsFolder);
}

std::vector<std::string> PDLevelFile::levelFileNames(const platform::Files::Path& folder)
{
    const std::string extension = progress::GameData::kLevelFileExtension;
    std::vector<std::string> names;
    // Only the exact ending counts, in the same letter case, and the stem does not matter. Testing
    // the length first keeps the subtraction from wrapping on names shorter than the extension.
    for (const auto& name : platform::Files::listDirectory(folder))
        if (name.size() >= extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            names.push_back(name);
    return names;
}

// Numbers 1, 2 and 5 give 6: gaps are left alone, so a deleted level's number is not reused while
// a higher one exists. An empty folder gives 1, and names without a number count as 0 and change
// nothing.
int PDLevelFile::nextLevelNumber(const std::vector<std::string>& names)
{
    int largest = 0;
    std::set<int> taken;
    for (const auto& name : names) {
        const int number = getLevelIDFromFilename(name);
        taken.insert(number);
        largest = std::max(largest, number);
    }
    if (largest < std::numeric_limits<int>::max()) return largest + 1;
    // A file from outside took the largest number there is: use the first
    // free one rather than write over a level.
    int free = 1;
    while (taken.count(free)) ++free;
    // The search ends because the set is finite: with 1, 2 and the largest int taken it returns 3.
    return free;
}

// The name must parse back through getLevelIDFromFilename. If the two disagreed, nextLevelNumber
// would misread the folder and could hand out a number that is already taken.
std::string PDLevelFile::fileNameForLevel(int number)
{
    return std::string(kFileNamePrefix) + kFileNameSeparator + std::to_string(number) +
           progress::GameData::kLevelFileExtension;
}

std::optional<std::string> PDLevelFile::stringBetweenString(const std::string& text, const std::string& start,
                                                            const std::string& end)
{
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return std::nullopt;
    const std::size_t begin = from + start.size();
    // The search starts behind the opening string, so an earlier closing string is ignored. When
    // the two touch, the result is an empty string and not a missing one.
    const std::size_t to = text.find(end, begin);
    if (to == std::string::npos) return std::nullopt;
    return text.substr(begin, to - begin);
}

int PDLevelFile::getLevelIDFromFilename(const std::string& path)
{
    // Only the last path component is parsed, so a separator or dot in a folder name has no
    // effect.
    const std::string name = platform::Files::Path(path).filename().string();
    auto between = stringBetweenString(name, kFileNameSeparator, kFileNameDot);
    if (!between) return 0;
    // Leading digits as a number, as a platform string's integer value reads
    // them; a number too large for an int reads as none.
    const char* first = between->data();
    const char* last = first + between->size();
    while (first < last && *first == ' ') ++first;
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Text such as "12 copy" stops at the space and reads as 12; no digits at all, or too many for
    // an int, give 0. A minus sign is accepted by from_chars, so "-3" is raised to 0 in the next
    // line.
    if (error != std::errc() || end == first) return 0;
    return std::max(value, 0);
}

// Returns the number of the new level, or one of two codes for a failure and a full folder. Apart
// from creating the folder, nothing on disk changes until the final write, so an earlier failure
// leaves the existing levels as they were.
int PDLevelFile::saveLevel(const platform::Files::Path& folder, const SaveRequest& request)
{
    if (!platform::Files::isDirectory(folder)) {
        if (auto made = platform::Files::createDirectory(folder, false); !made) {
            PDLog("Create directory error: %s", made.error().c_str());
            return kSaveFailed;
        }
    }
    if (request.canvasImage.empty()) return kSaveFailed;
    const auto names = levelFileNames(folder);
    // Every file with the extension counts towards the limit, even one whose name holds no number.
    if (static_cast<int>(names.size()) >= kMaxSavedLevels) return kFolderFull;
    const int number = nextLevelNumber(names);

    Contents contents;
    // A missing or empty photo only leaves its key out of the archive, whereas an empty canvas has
    // already ended the save. The canvas picture is stored at its own size; the photo and the
    // thumbnail are scaled copies.
    if (request.originalImage && !request.originalImage->empty())
        contents.originalPng = encodePicture(PDImageFilters::scale(kPhotoScale, *request.originalImage, false));
    contents.filteredPng = encodePicture(request.canvasImage);
    contents.thumbnailPng = encodePicture(PDImageFilters::scale(kThumbnailScale, request.canvasImage, false));
    contents.levelName = request.levelName;
    contents.authorName = request.authorName;
    contents.date = request.date;
    contents.theme = request.theme;
    auto bytes = encode(contents);
    if (!bytes) {
        PDLog("Level archive error: %s", bytes.error().c_str());
        return kSaveFailed;
    }
    const auto path = folder / fileNameForLevel(number);
    // Written atomically so that an interrupted save leaves no partial file, which would be
    // unreadable yet still take up a number and a place in the folder.
    if (auto written = platform::Files::writeFileAtomically(path, bytes.value()); !written) {
        PDLog("Level write error: %s", written.error().c_str());
        return kSaveFailed;
    }
    return number;
}
