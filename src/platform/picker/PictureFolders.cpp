/*
 * Turns settings, environment variables and the user-dirs file into folder paths. A path given in
 * the settings wins; without one, the picker and album folders derive from picturesFolder(), which
 * runs the user-dirs file through parseUserDirsLine() line by line and falls back to a fixed name.
 * No result is kept here, so each call looks everything up again.
 */
#include "platform/picker/PictureFolders.h"

#include "platform/data/Settings.h"

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

constexpr const char* kPicturesKey = "XDG_PICTURES_DIR";
constexpr const char* kUserDirsFile = "user-dirs.dirs";
constexpr const char* kFallbackName = "Pictures";

std::filesystem::path env(const char* name)
{
    // An unset variable and an empty one both give an empty path, which the callers test with
    // empty().
    const char* v = std::getenv(name);
    return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}

std::filesystem::path home() { return env("HOME"); }

} // namespace

std::filesystem::path PictureFolders::parseUserDirsLine(const std::string& raw, const std::filesystem::path& home)
{
    std::string line = raw;
    auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return {};
    line = line.substr(start);
    const std::string key = std::string(kPicturesKey) + "=";
    if (line.rfind(key, 0) != 0) return {};
    std::string value = line.substr(key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
        std::string rest = value.substr(5);
        // Joining with an absolute path would discard home, so the slash has to go: "$HOME/Pics"
        // leaves "Pics", and home /home/u gives /home/u/Pics.
        if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        // "$HOME/" alone means the home folder itself; the spec of the file
        // says to treat that as "not set".
        if (rest.empty()) return {};
        return home / rest;
    }
    if (!value.empty() && value.front() == '/') return value;
    return {};
}

std::filesystem::path PictureFolders::picturesFolder()
{
    std::filesystem::path config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home().empty()) config = home() / ".config";
    if (!config.empty()) {
        std::ifstream in(config / kUserDirsFile);
        std::filesystem::path found;
        for (std::string line; std::getline(in, line);) {
            auto p = parseUserDirsLine(line, home());
            // The last usable line wins, as when a shell reads the file; a missing file leaves
            // found empty.
            if (!p.empty()) found = p;
        }
        if (!found.empty()) return found;
    }
    return home().empty() ? std::filesystem::path(kFallbackName) : home() / kFallbackName;
}

std::filesystem::path PictureFolders::pickerFolder(const Settings& settings)
{
    std::string set = settings.getString(kPickerFolderKey);
    return set.empty() ? picturesFolder() : std::filesystem::path(set);
}

std::filesystem::path PictureFolders::albumFolder(const Settings& settings)
{
    std::string set = settings.getString(kAlbumFolderKey);
    return set.empty() ? picturesFolder() / kAlbumName : std::filesystem::path(set);
}

std::filesystem::path PictureFolders::cameraImage(const Settings& settings)
{
    return settings.getString(kCameraImageKey);
}

} // namespace platform
