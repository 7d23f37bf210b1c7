/*
 * Picks a layout number and turns a property list into plane descriptions. The reading entry
 * points all go through planesOf, which keeps the file's order and drops any plane that readPlane
 * cannot complete. They differ in what they tell the caller: parse and read give an empty list on
 * failure, while load gives a reason. loadWithFallback builds on load and tries the other layouts
 * in turn.
 */
#include "play/puzzle/PlanesFile.h"

#include "platform/data/PlistReader.h"
#include "platform/host/Log.h"

#include <cmath>
#include <optional>

namespace play {

namespace {

using platform::PlistValue;

// Minimum number of corners a plane lists (extra ones are ignored).
constexpr std::size_t kCorners = 4;

// Accepts integer and real values only; text that looks like a number gives nothing. Infinities
// and not-a-number are turned away here, so the conversions in readPlane need not test for them.
std::optional<double> numberAt(const PlistValue& dict, const char* key)
{
    const PlistValue& v = dict.get(key);
    if (!v.isInteger() && !v.isReal()) return std::nullopt;
    double d = v.asDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<engine::Vec3> vec3At(const PlistValue& dict, const char* key)
{
    const PlistValue& d = dict.get(key);
    auto x = numberAt(d, "x"), y = numberAt(d, "y"), z = numberAt(d, "z");
    if (!x || !y || !z) return std::nullopt;
    return engine::Vec3{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)};
}

std::optional<PlaneDescription> readPlane(const PlistValue& dict)
{
    auto id = numberAt(dict, "id");
    auto size = numberAt(dict, "size");
    auto position = vec3At(dict, "position");
    auto rotation = vec3At(dict, "rotation");
    const PlistValue& vertices = dict.get("vertices");
    // A plane is taken whole or not at all, so no caller receives one with a default size or
    // position.
    if (!id || !size || !position || !rotation || !vertices.isArray() || vertices.size() < kCorners)
        return std::nullopt;
    std::array<PDTexturePoint, kCorners> corners;
    for (std::size_t i = 0; i < kCorners; ++i) {
        auto x = numberAt(vertices[i], "x"), y = numberAt(vertices[i], "y");
        if (!x || !y) return std::nullopt;
        corners[i] = {static_cast<float>(*x), static_cast<float>(*y)};
    }
    // Ids are stored as numbers; a real one is truncated.
    float idValue = static_cast<float>(*id);
    // Keeps the cast to int defined: 2.0e9 lies below the int limit of 2147483647.
    if (std::fabs(idValue) > 2.0e9f) return std::nullopt;
    PlaneDescription p;
    p.id = static_cast<int>(idValue);
    p.size = static_cast<float>(*size);
    p.position = *position;
    p.rotation = *rotation;
    p.area = {corners[0], corners[1], corners[2], corners[3]};
    return p;
}

std::vector<PlaneDescription> planesOf(const platform::Result<PlistValue>& root)
{
    std::vector<PlaneDescription> planes;
    if (!root) return planes;
    const PlistValue& list = root->get("planes");
    if (!list.isArray()) return planes;
    for (const PlistValue& entry : list.asArray())
        if (auto p = readPlane(entry)) planes.push_back(*p);
    return planes;
}

} // namespace

platform::Result<std::vector<PlaneDescription>> PlanesFile::load(const std::string& path)
{
    using R = platform::Result<std::vector<PlaneDescription>>;
    auto root = platform::PlistReader::readFile(path);
    if (!root) return R::failure(root.error());
    // Tested before planesOf, which returns an empty list both for a missing list and for one with
    // no usable entry; the two get different messages.
    if (!root->get("planes").isArray()) return R::failure(path + ": no \"planes\" list");
    auto planes = planesOf(root);
    // One readable plane is enough: a file with some damaged entries still succeeds with the rest.
    if (planes.empty()) return R::failure(path + ": no readable plane");
    return R::success(std::move(planes));
}

std::optional<PlanesFile::Chosen> PlanesFile::loadWithFallback(
    int first, const std::function<std::string(const std::string&)>& pathOf)
{
    for (int step = 0; step < kLayoutCount; ++step) {
        // Wraps round so that each layout is tried once: from 4 the order is 4, 5, 1, 2, 3. It
        // needs first to be 1 or more, since a negative remainder would give a number below 1.
        const int number = kFirstNumber + (first - kFirstNumber + step) % kLayoutCount;
        const std::string name = fileName(number);
        const std::string path = pathOf(name);
        if (path.empty()) {
            PDLog("plane layout %s missing", name.c_str());
            continue;
        }
        auto planes = load(path);
        if (!planes) {
            PDLog("plane layout %s unreadable: %s", name.c_str(), planes.error().c_str());
            continue;
        }
        if (number != first) PDLog("using plane layout %s instead of %s", name.c_str(), fileName(first).c_str());
        return Chosen{number, std::move(planes).value()};
    }
    return std::nullopt;
}

std::string PlanesFile::fileName(int number)
{
    return "planes_0" + std::to_string(number) + ".plist";
}

int PlanesFile::chooseNumber(const std::function<float()>& uniform, int& previous)
{
    int n = 0;
    do {
        // Maps [0, 1) to 1 to 5: 0.1 gives 1.9 and so 1, 0.5 gives 3.5 and so 3. The two end
        // numbers cover half the range of the others, so they come up half as often. The source
        // must vary, because a constant one that repeats the previous number never leaves the
        // loop.
        n = static_cast<int>(std::floor(uniform() * 4.0f + 1.0f + 0.5f));
    } while (n == previous);
    previous = n;
    return n;
}

int& PlanesFile::previousNumberForLevels()
{
    // Starts at 0, a number chooseNumber does not draw, so the first draw is accepted whatever it
    // is.
    static int previous = 0;
    return previous;
}

std::vector<PlaneDescription> PlanesFile::parse(const std::string& data)
{
    // A view of the caller's bytes, not a copy.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    return planesOf(platform::PlistReader::read(bytes));
}

std::vector<PlaneDescription> PlanesFile::read(const std::string& path)
{
    return planesOf(platform::PlistReader::readFile(path));
}

} // namespace play
