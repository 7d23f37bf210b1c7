// The shipped plane layouts "planes_0N.plist" (N = 1 to 5): which one a level
// uses, and reading its planes.
#pragma once

#include "engine/base/Math.h"
#include "platform/data/Result.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace play {

// Texture coordinates of a quad's corners, in the order the layouts list them.
struct PDTexturePoint {
    float u = 0, v = 0;
    constexpr bool operator==(const PDTexturePoint&) const = default;
};
struct PDTextureArea {
    PDTexturePoint topLeft, topRight, bottomRight, bottomLeft;
    constexpr bool operator==(const PDTextureArea&) const = default;
};

// One plane as the layout gives it: tablet points, y down, z away from the viewer.
struct PlaneDescription {
    int id = 0;
    float size = 0;
    engine::Vec3 position;
    engine::Vec3 rotation;
    PDTextureArea area;
};

class PlanesFile final {
public:
    static constexpr int kFirstNumber = 1;
    static constexpr int kLayoutCount = 5;

    // "planes_0N.plist".
    static std::string fileName(int number);

    // A layout number from uniform numbers in [0, 1): round(U·4 + 1), halves
    // upward, drawn again while it equals `previous` (0 = none yet). Updates `previous`.
    static int chooseNumber(const std::function<float()>& uniform, int& previous);
    // The process-wide previous number for levels of the game.
    static int& previousNumberForLevels();

    // The planes of a layout file; a missing or unreadable file, or one
    // without a "planes" list, reads as no planes. Planes lacking a key are skipped.
    static std::vector<PlaneDescription> read(const std::string& path);
    static std::vector<PlaneDescription> parse(const std::string& data);
    // The same, but a file that gives no plane at all is an error naming why.
    static platform::Result<std::vector<PlaneDescription>> load(const std::string& path);

    // The planes of layout `first`, or of the next one that reads when it is
    // missing or damaged (each failure logged); `pathOf` finds a layout's
    // file, empty when there is none. Updates `number` to the one used; none
    // when no layout reads.
    struct Chosen {
        int number = 0;
        std::vector<PlaneDescription> planes;
    };
    static std::optional<Chosen> loadWithFallback(int first, const std::function<std::string(const std::string&)>& pathOf);
};

} // namespace play
