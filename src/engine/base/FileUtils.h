// Finds resources in the bundle folder. Relative names resolve under a
// settable root; on a double-density screen the "-hd" variant of a file is
// taken when the bundle has it. Device rules beyond that (tablet, tall phone
// names) belong to callers.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils final {
public:
    static constexpr float kRetinaScale = 2.0f;

    static FileUtils& shared();
    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    void setBundleRoot(std::string folder);
    std::string bundleRoot() const;
    // Pixels per point of the screen; exactly 2 is a retina screen.
    void setContentScale(float scale);
    float contentScale() const;
    bool isRetina() const;

    // Folders under the root searched first for every name, in order: the
    // phone edition keeps its smaller pictures in one under the same names.
    void setEditionFolders(std::vector<std::string> folders);

    // "dir/name.png" -> "dir/name-hd.png"; double extensions ending in "gz"
    // or "ccz" keep the suffix before the inner one ("a.pvr.ccz" -> "a-hd.pvr.ccz").
    static std::string retinaVariant(const std::string& name);

    // The path of an existing file: absolute names as they are, relative ones
    // under the root, the retina variant first. Empty when nothing exists.
    std::optional<std::string> fullPathForFilename(const std::string& name) const;
    // Bytes of the file found as above.
    std::optional<std::vector<uint8_t>> readFile(const std::string& name) const;

    // Folder part of a relative name ("a/b.fnt" -> "a/"), for files named
    // inside other files.
    static std::string directoryOf(const std::string& name);
    static std::string lastPathComponent(const std::string& name);

private:
    mutable std::mutex m_mutex;
    std::string m_root = ".";
    float m_contentScale = 1.0f;
    std::vector<std::string> m_editionFolders;
};

} // namespace engine
