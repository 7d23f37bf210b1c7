/*
 * Resolves resource names to paths of existing regular files and reads them. The bundle root,
 * content scale and edition folders are shared settings behind one mutex; a lookup copies them
 * first and touches the disk without the lock. At the retina scale a lookup tries the "-hd" name
 * before the plain one.
 */
#include "engine/base/FileUtils.h"

#include "engine/base/RegularFile.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace engine {

namespace {

// stat follows symbolic links, so a link to a file counts, while a folder does not.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

FileUtils& FileUtils::shared()
{
    static FileUtils instance;
    return instance;
}

void FileUtils::setBundleRoot(std::string folder)
{
    std::lock_guard lock(m_mutex);
    // An empty root would turn "a.png" into the absolute path "/a.png".
    m_root = folder.empty() ? "." : std::move(folder);
}

std::string FileUtils::bundleRoot() const
{
    std::lock_guard lock(m_mutex);
    return m_root;
}

void FileUtils::setContentScale(float scale)
{
    std::lock_guard lock(m_mutex);
    m_contentScale = scale > 0 ? scale : 1.0f;
}

float FileUtils::contentScale() const
{
    std::lock_guard lock(m_mutex);
    return m_contentScale;
}

bool FileUtils::isRetina() const { return contentScale() == kRetinaScale; }

// Keeps the trailing slash, so this and lastPathComponent join back into the full name.
std::string FileUtils::directoryOf(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string FileUtils::lastPathComponent(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Puts "-hd" before the extension: "img/hero.png" becomes "img/hero-hd.png". For .gz and .ccz the
// inner extension stays attached too, so "sheet.pvr.ccz" becomes "sheet-hd.pvr.ccz". A name whose
// only dot comes first counts as having no extension.
std::string FileUtils::retinaVariant(const std::string& name)
{
    const std::string dir = directoryOf(name);
    std::string base = lastPathComponent(name);
    std::string ext;
    auto dot = base.find_last_of('.');
    if (dot != std::string::npos && (endsWith(base, ".gz") || endsWith(base, ".ccz"))) {
        const auto inner = base.find_last_of('.', dot == 0 ? 0 : dot - 1);
        if (inner != std::string::npos && inner < dot) dot = inner;
    }
    if (dot != std::string::npos && dot > 0) {
        ext = base.substr(dot);
        base.resize(dot);
    }
    return dir + base + "-hd" + ext;
}

void FileUtils::setEditionFolders(std::vector<std::string> folders)
{
    std::lock_guard lock(m_mutex);
    m_editionFolders = std::move(folders);
}

std::optional<std::string> FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return std::nullopt;
    std::string root;
    bool retina;
    std::vector<std::string> folders;
    {
        std::lock_guard lock(m_mutex);
        root = m_root;
        // Compared directly because isRetina would lock m_mutex a second time.
        retina = m_contentScale == kRetinaScale;
        folders = m_editionFolders;
    }
    const bool absolute = name.front() == '/';
    // Each name is looked for in the edition's folders before the bundle's root.
    auto find = [&](const std::string& n) -> std::optional<std::string> {
        if (absolute) return isRegularFile(n) ? std::optional(n) : std::nullopt;
        for (const auto& folder : folders) {
            std::string path = root + "/" + folder + "/" + n;
            if (isRegularFile(path)) return path;
        }
        std::string path = root + "/" + n;
        return isRegularFile(path) ? std::optional(path) : std::nullopt;
    };
    // The "-hd" name is tried in every folder before the plain name is tried in any, so an "-hd"
    // file in the root wins over a plain one in an edition folder. Absolute names, and names that
    // already contain "-hd", are looked up as they are.
    if (retina && !absolute && lastPathComponent(name).find("-hd") == std::string::npos)
        if (auto hd = find(retinaVariant(name))) return hd;
    return find(name);
}

// The result is empty both when the name is not found and when the read fails, so callers cannot
// tell the two apart.
std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& name) const
{
    auto path = fullPathForFilename(name);
    if (!path) return std::nullopt;
    auto bytes = RegularFile::read(*path);
    if (!bytes) return std::nullopt;
    return std::move(bytes.value());
}

} // namespace engine
