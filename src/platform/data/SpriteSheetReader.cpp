/*
 * Turns the bytes of a property list into the engine's SpriteSheet; install() registers read()
 * with SpriteSheet. read() parses the list, checks the metadata, then builds one Frame for each
 * entry of "frames". The first required part that is missing or unreadable ends it with a failure,
 * so a caller gets a whole sheet or none. stringOf() and numberOf() turn a value of the wrong type
 * into nullopt, which lets optional keys be skipped and required ones be checked together.
 */
#include "platform/data/SpriteSheetReader.h"

#include "platform/data/PlistReader.h"

#include <cmath>
#include <optional>
#include <span>

namespace platform {
namespace {

using engine::SpriteSheet;
using R = engine::Result<SpriteSheet>;

// Formats 1 and 2 share their keys; 2 adds "rotated".
constexpr double kOldestFormat = 1;
constexpr double kNewestFormat = 2;

std::optional<std::string> stringOf(const PlistValue& value)
{
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

// Takes a number stored as text too, by its leading part: "2" and "2 " both give 2, while "" and
// "x" give none.
std::optional<double> numberOf(const PlistValue& value)
{
    if (value.isInteger() || value.isReal()) return value.asDouble();
    if (value.isString()) {
        const std::string& text = value.asString();
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        if (end != text.c_str()) return d;
    }
    return std::nullopt;
}

} // namespace

R SpriteSheetReader::read(const std::uint8_t* data, std::size_t size)
{
    if (!data || size == 0) return R::fail("empty sprite sheet");
    auto root = PlistReader::read(std::span(data, size));
    if (!root) return R::fail(root.error());
    if (!root->isDictionary()) return R::fail("not a property list dictionary");

    SpriteSheet sheet;
    const PlistValue& metadata = root->get("metadata");
    if (!metadata.isDictionary()) return R::fail("no \"metadata\" dictionary");
    auto format = numberOf(metadata.get("format"));
    // Written as a negated range so that NaN, which strtod reads from "nan", fails as well. 1.5
    // passes and is cut to 1 below.
    if (!format || !(*format >= kOldestFormat && *format <= kNewestFormat)) return R::fail("unsupported sheet format");
    sheet.format = static_cast<int>(*format);
    if (auto name = stringOf(metadata.get("textureFileName"))) sheet.textureFileName = *name;
    if (auto s = stringOf(metadata.get("size")))
        if (auto p = SpriteSheet::parsePoint(*s)) sheet.size = engine::Size(p->x, p->y);

    const PlistValue& frames = root->get("frames");
    if (!frames.isDictionary()) return R::fail("no \"frames\" dictionary");
    for (const auto& [name, value] : frames.asDictionary()) {
        if (!value.isDictionary()) return R::fail("frame \"" + name + "\" is not a dictionary");
        auto rect = stringOf(value.get("frame"));
        auto offset = stringOf(value.get("offset"));
        auto sourceSize = stringOf(value.get("sourceSize"));
        // Each parse runs only when its string is there, so a missing key and a malformed one both
        // end as nullopt for the check below.
        auto r = rect ? SpriteSheet::parseRect(*rect) : std::nullopt;
        auto o = offset ? SpriteSheet::parsePoint(*offset) : std::nullopt;
        auto s = sourceSize ? SpriteSheet::parsePoint(*sourceSize) : std::nullopt;
        if (!r || !o || !s || r->size.width < 0 || r->size.height < 0)
            return R::fail("frame \"" + name + "\" lacks a readable frame, offset or sourceSize");
        SpriteSheet::Frame f;
        f.name = name;
        f.frame = *r;
        f.offset = *o;
        f.sourceSize = engine::Size(s->x, s->y);
        if (auto colorRect = stringOf(value.get("sourceColorRect")))
            if (auto c = SpriteSheet::parseRect(*colorRect)) f.sourceColorRect = *c;
        // A sheet without the key, as in format 1, leaves the frame's default.
        if (const PlistValue& rotated = value.get("rotated"); rotated.isBoolean()) f.rotated = rotated.asBool();
        sheet.frames.push_back(std::move(f));
    }
    return R::ok(std::move(sheet));
}

void SpriteSheetReader::install() { SpriteSheet::setReader(&SpriteSheetReader::read); }

} // namespace platform
