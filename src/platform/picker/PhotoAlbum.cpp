/*
 * Writes a photo as a PNG under the first free number in a folder. The picture is encoded before a
 * name is claimed, so one that cannot be encoded leaves no file behind. No counter is kept: the
 * files in the folder show which numbers are taken.
 */
#include "platform/picker/PhotoAlbum.h"

#include "platform/data/Files.h"
#include "platform/data/Settings.h"
#include "platform/host/Log.h"
#include "platform/picker/PictureFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::optional<std::filesystem::path> PhotoAlbum::save(const engine::Image& photo)
{
    return saveInto(PictureFolders::albumFolder(Settings::shared()), photo);
}

std::optional<std::filesystem::path> PhotoAlbum::saveInto(const std::filesystem::path& folder,
                                                          const engine::Image& photo)
{
    if (photo.empty()) {
        PDLog("not saving an empty photo");
        return std::nullopt;
    }
    if (auto made = Files::createDirectory(folder); !made) {
        PDLog("cannot make the album folder: %s", made.error().c_str());
        return std::nullopt;
    }
    const std::vector<std::uint8_t> png = photo.encodePng(engine::PngAlpha::Keep, 6);
    if (png.empty()) {
        PDLog("cannot encode the photo");
        return std::nullopt;
    }
    for (int n = 1; n <= kMaxNumber; ++n) {
        char name[32];
        // At least four digits: 7 gives "Photo 0007.png", while 12345 keeps its five. The longest
        // name has 15 characters.
        std::snprintf(name, sizeof name, "%s%04d%s", kNamePrefix, n, kExtension);
        const std::filesystem::path path = folder / name;
        // Creating the name exclusively claims it against other savers.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // A taken number leads to the next; another error, such as a missing permission, would
            // likely meet the next number too.
            if (errno == EEXIST) continue;
            PDLog("cannot save into the album: %s", std::strerror(errno));
            return std::nullopt;
        }
        ::close(fd);
        // Until this write the claimed file is empty.
        if (auto written = Files::writeFileAtomically(path, png); !written) {
            std::error_code ignored;
            // Gives the number back; the write's error is the one worth logging.
            std::filesystem::remove(path, ignored);
            PDLog("cannot save into the album: %s", written.error().c_str());
            return std::nullopt;
        }
        return path;
    }
    PDLog("the album folder has no free name left");
    return std::nullopt;
}

} // namespace platform
