// Where pictures live on the desktop: the user's Pictures folder (as the XDG
// user-dirs file names it), the folder the image picker browses and the
// album folder camera shots are copied to. Each is a setting with a default.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class Settings;

class PictureFolders final {
public:
    static constexpr const char* kPickerFolderKey = "picker.folder";
    static constexpr const char* kCameraImageKey = "picker.cameraImage";
    static constexpr const char* kAlbumFolderKey = "album.folder";
    static constexpr const char* kAlbumName = "Plandrel 3D";

    PictureFolders() = delete;

    // XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures.
    static std::filesystem::path picturesFolder();
    static std::filesystem::path pickerFolder(const Settings& settings);
    static std::filesystem::path albumFolder(const Settings& settings);
    // The picture that stands for a camera shot; empty when no camera.
    static std::filesystem::path cameraImage(const Settings& settings);

    // One "XDG_PICTURES_DIR=..." line of a user-dirs file: "$HOME/x" and
    // "/abs" forms, quoted; empty when the line names something else.
    static std::filesystem::path parseUserDirsLine(const std::string& line, const std::filesystem::path& home);
};

} // namespace platform
