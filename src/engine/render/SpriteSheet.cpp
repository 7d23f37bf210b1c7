#include "engine/render/SpriteSheet.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace engine {

namespace {

// Formats 1 and 2 share their keys; 2 adds "rotated".
constexpr int kOldestFormat = 1;
constexpr int kNewestFormat = 2;

struct PlistDeleter {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistDeleter>;

std::optional<std::string> stringOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* s = nullptr;
    plist_get_string_val(node, &s);
    if (!s) return std::nullopt;
    std::string out(s);
    std::free(s);
    return out;
}

std::optional<double> numberOf(plist_t node)
{
    if (!node) return std::nullopt;
    if (plist_get_node_type(node) == PLIST_REAL) {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    if (plist_get_node_type(node) == PLIST_UINT) {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return double(u);
    }
    if (auto s = stringOf(node)) {
        char* end = nullptr;
        double d = std::strtod(s->c_str(), &end);
        if (end != s->c_str()) return d;
    }
    return std::nullopt;
}

// Pulls exactly `n` numbers out of a braced list like "{{1,2},{3,4}}".
bool numbersOf(const std::string& text, float* out, int n)
{
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double d = std::strtod(p, &end);
        if (end == p || !std::isfinite(d) || found == n) return false;
        out[found++] = float(d);
        p = end;
    }
    return found == n;
}

} // namespace

std::optional<Rect> SpriteSheet::parseRect(const std::string& text)
{
    float v[4];
    if (!numbersOf(text, v, 4)) return std::nullopt;
    return Rect(v[0], v[1], v[2], v[3]);
}

std::optional<Vec2> SpriteSheet::parsePoint(const std::string& text)
{
    float v[2];
    if (!numbersOf(text, v, 2)) return std::nullopt;
    return Vec2(v[0], v[1]);
}

Result<SpriteSheet> SpriteSheet::parse(const uint8_t* data, std::size_t size)
{
    using R = Result<SpriteSheet>;
    if (!data || size == 0) return R::fail("empty sprite sheet");
    if (size > std::numeric_limits<uint32_t>::max()) return R::fail("sprite sheet too large");
    plist_t raw = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data), uint32_t(size), &raw);
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return R::fail("not a property list dictionary");

    SpriteSheet sheet;
    plist_t metadata = plist_dict_get_item(root.get(), "metadata");
    if (!metadata || plist_get_node_type(metadata) != PLIST_DICT) return R::fail("no \"metadata\" dictionary");
    auto format = numberOf(plist_dict_get_item(metadata, "format"));
    if (!format || *format < kOldestFormat || *format > kNewestFormat)
        return R::fail("unsupported sheet format");
    sheet.format = int(*format);
    if (auto name = stringOf(plist_dict_get_item(metadata, "textureFileName"))) sheet.textureFileName = *name;
    if (auto s = stringOf(plist_dict_get_item(metadata, "size"))) {
        if (auto p = parsePoint(*s)) sheet.size = Size(p->x, p->y);
    }

    plist_t frames = plist_dict_get_item(root.get(), "frames");
    if (!frames || plist_get_node_type(frames) != PLIST_DICT) return R::fail("no \"frames\" dictionary");
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(frames, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(frames, iter, &key, &value);
        if (!key) break;
        Frame f;
        f.name = key;
        std::free(key);
        if (!value || plist_get_node_type(value) != PLIST_DICT) {
            std::free(iter);
            return R::fail("frame \"" + f.name + "\" is not a dictionary");
        }
        auto rect = stringOf(plist_dict_get_item(value, "frame"));
        auto offset = stringOf(plist_dict_get_item(value, "offset"));
        auto colorRect = stringOf(plist_dict_get_item(value, "sourceColorRect"));
        auto sourceSize = stringOf(plist_dict_get_item(value, "sourceSize"));
        std::optional<Rect> r = rect ? parseRect(*rect) : std::nullopt;
        std::optional<Vec2> o = offset ? parsePoint(*offset) : std::nullopt;
        std::optional<Vec2> s = sourceSize ? parsePoint(*sourceSize) : std::nullopt;
        if (!r || !o || !s || r->size.width < 0 || r->size.height < 0) {
            std::free(iter);
            return R::fail("frame \"" + f.name + "\" lacks a readable frame, offset or sourceSize");
        }
        f.frame = *r;
        f.offset = *o;
        f.sourceSize = Size(s->x, s->y);
        if (colorRect) {
            if (auto c = parseRect(*colorRect)) f.sourceColorRect = *c;
        }
        if (plist_t rotated = plist_dict_get_item(value, "rotated");
            rotated && plist_get_node_type(rotated) == PLIST_BOOLEAN) {
            uint8_t b = 0;
            plist_get_bool_val(rotated, &b);
            f.rotated = b != 0;
        }
        sheet.frames.push_back(std::move(f));
    }
    std::free(iter);
    return R::ok(std::move(sheet));
}

} // namespace engine
