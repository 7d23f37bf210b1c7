// Files and folders of the game: the documents folder (what the game writes),
// the bundle folder (baked resources), and the file operations on them.
// Every whole-file write is atomic: a crash or a failed write leaves the old
// file as it was.
#pragma once

#include "platform/data/Date.h"
#include "platform/data/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class Files final {
public:
    using Path = std::filesystem::path;
    using Bytes = std::vector<std::uint8_t>;

    static constexpr const char* kDataFolderName = "plandrel3d";
    static constexpr const char* kBundleFolderName = "bundle";

    Files() = delete;

    // The documents folder: set from --data-dir, else $XDG_DATA_HOME/plandrel3d,
    // else ~/.local/share/plandrel3d. Not created until something is written.
    static Path documentsFolder();
    static void setDocumentsFolder(Path folder);
    static Path documentsPath(const std::string& name);
    // The default, from the environment alone.
    static Path defaultDocumentsFolder();

    // The bundle folder: set from --bundle, else "bundle" beside the binary.
    static Path bundleFolder();
    static void setBundleFolder(Path folder);
    static Path bundlePath(const std::string& name);
    // The bundle file of that name, when it exists.
    static std::optional<Path> resolveBundlePath(const std::string& name);

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);
    // createIntermediate false makes only the last folder (its parent must
    // exist). An existing folder is a success.
    static Status createDirectory(const Path& path, bool createIntermediate = true);
    // Names (not paths) of the entries, sorted; empty when not a folder.
    static std::vector<std::string> listDirectory(const Path& path);
    // A file, or a folder with everything in it.
    static Status remove(const Path& path);

    // When the file was made: its birth time where the file system keeps
    // one, else its last modification.
    static std::optional<Date> creationDate(const Path& path);

    static Result<Bytes> readFile(const Path& path, std::size_t maxBytes = kDefaultMaxRead);
    // Writes a temporary file in the same folder, flushes it to disk, renames
    // it over the target and flushes the folder.
    static Status writeFileAtomically(const Path& path, std::span<const std::uint8_t> bytes);
    static Status writeFileAtomically(const Path& path, const std::string& text);

    // A damaged file is kept beside the new one under this mark and the time:
    // "<name>.damaged-YYYYMMDD-HHMMSS" (with a counter when taken). The new
    // path, or none when it could not be moved.
    static constexpr const char* kDamagedMark = ".damaged-";
    static std::optional<Path> moveAside(const Path& file);

    // Temporary files of writeFileAtomically left by a process killed in the
    // middle of a write: removes those in the folder (not below) last changed
    // more than minimumAge ago, so a write running now in another process
    // sharing the folder is left alone. Returns how many went.
    static constexpr double kStaleTemporaryAgeSeconds = 600;
    static int sweepStaleTemporaries(const Path& folder, double minimumAge = kStaleTemporaryAgeSeconds);
    // True for the names writeFileAtomically gives its temporary files.
    static bool isTemporaryName(const std::string& name);

    // Tests: when the hook answers true for a path, the write fails after the
    // temporary file is written and before the rename.
    static void setFailBeforeRenameHookForTesting(std::function<bool(const Path&)> hook);

    static constexpr std::size_t kDefaultMaxRead = 512u * 1024 * 1024;
};

} // namespace platform
