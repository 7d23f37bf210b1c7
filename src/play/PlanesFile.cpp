/*
 * Reads plane descriptions from a property list and picks the number that goes into such a file's
 * name. Data runs from read through parse to readPlane, whose helpers return nothing for a missing
 * or mistyped value. A bad entry is dropped alone and the rest are kept. An unreadable file or a
 * wrong root gives an empty list, so callers can't tell failure from a file without planes.
 */
#include "play/PlanesFile.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace play {

namespace {

// Minimum number of corners a plane lists (extra ones are ignored).
constexpr uint32_t kCorners = 4;

std::optional<double> numberOf(plist_t node)
{
    if (!node) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // A negative integer comes out of the unsigned getter as a huge value; going through
        // int64_t restores the sign, so a stored -90 reads as -90.
        return static_cast<double>(static_cast<int64_t>(u));
    }
    default: return std::nullopt;
    }
}

std::optional<double> numberAt(plist_t dict, const char* key)
{
    if (!dict || plist_get_node_type(dict) != PLIST_DICT) return std::nullopt;
    return numberOf(plist_dict_get_item(dict, key));
}

std::optional<engine::Vec3> vec3At(plist_t dict, const char* key)
{
    if (!dict || plist_get_node_type(dict) != PLIST_DICT) return std::nullopt;
    plist_t d = plist_dict_get_item(dict, key);
    auto x = numberAt(d, "x"), y = numberAt(d, "y"), z = numberAt(d, "z");
    if (!x || !y || !z) return std::nullopt;
    return engine::Vec3{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)};
}

std::optional<PlaneDescription> readPlane(plist_t dict)
{
    auto id = numberAt(dict, "id");
    auto size = numberAt(dict, "size");
    auto position = vec3At(dict, "position");
    auto rotation = vec3At(dict, "rotation");
    plist_t vertices = plist_dict_get_item(dict, "vertices");
    // The id must be finite because it is converted to int below, and that conversion is undefined
    // for NaN or infinity.
    if (!id || !size || !position || !rotation || !vertices || !std::isfinite(*id)) return std::nullopt;
    if (plist_get_node_type(vertices) != PLIST_ARRAY || plist_array_get_size(vertices) < kCorners)
        return std::nullopt;
    std::array<PDTexturePoint, kCorners> corners;
    for (uint32_t i = 0; i < kCorners; ++i) {
        plist_t v = plist_array_get_item(vertices, i);
        auto x = numberAt(v, "x"), y = numberAt(v, "y");
        if (!x || !y) return std::nullopt;
        corners[i] = {static_cast<float>(*x), static_cast<float>(*y)};
    }
    PlaneDescription p;
    p.id = static_cast<int>(static_cast<float>(*id));
    p.size = static_cast<float>(*size);
    p.position = *position;
    p.rotation = *rotation;
    p.area = {corners[0], corners[1], corners[2], corners[3]};
    return p;
}

} // namespace

std::string PlanesFile::fileName(int number)
{
    return "planes_0" + std::to_string(number) + ".plist";
}

int PlanesFile::chooseNumber(const std::function<float()>& uniform, int& previous)
{
    int n = 0;
    // Draws again until the number differs from the previous one, so uniform must vary: a source
    // that kept returning the same value would never leave this loop.
    do {
        // Rounds to the nearest whole number: a draw of 0.5 gives floor(3.5) = 3. Draws from 0 up
        // to 1 yield 1 to 5, with 1 and 5 each half as likely as the numbers between.
        n = static_cast<int>(std::floor(uniform() * 4.0f + 1.0f + 0.5f));
    } while (n == previous);
    previous = n;
    return n;
}

int& PlanesFile::previousNumberForLevels()
{
    // 0 lies outside the numbers chooseNumber yields, so the first draw is accepted at once.
    static int previous = 0;
    return previous;
}

std::vector<PlaneDescription> PlanesFile::parse(const std::string& data)
{
    std::vector<PlaneDescription> planes;
    // The library takes a 32-bit length, so longer data is refused here before the cast could cut
    // it short.
    if (data.empty() || data.size() > UINT32_MAX) return planes;
    plist_t root = nullptr;
    plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
    if (!root) return planes;
    // Frees the tree on every return below. The nodes taken from it are borrowed, and the planes
    // hold plain values, so they outlive it.
    std::unique_ptr<void, void (*)(plist_t)> guard(root, plist_free);
    if (plist_get_node_type(root) != PLIST_DICT) return planes;
    plist_t list = plist_dict_get_item(root, "planes");
    if (!list || plist_get_node_type(list) != PLIST_ARRAY) return planes;
    uint32_t count = plist_array_get_size(list);
    for (uint32_t i = 0; i < count; ++i)
        if (auto p = readPlane(plist_array_get_item(list, i))) planes.push_back(*p);
    return planes;
}

std::vector<PlaneDescription> PlanesFile::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(data);
}

} // namespace play
