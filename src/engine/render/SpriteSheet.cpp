/*
 * Passes sheet bytes to one process-wide reader and turns the format's brace strings into
 * rectangles and points. The reader sits behind a mutex, and parse fails until setReader has
 * installed one.
 */
#include "engine/render/SpriteSheet.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>

namespace engine {

namespace {

// Inside functions: readers are installed from static initialisers too.
std::mutex& readerMutex()
{
    static std::mutex mutex;
    return mutex;
}

SpriteSheet::Reader& installedReader()
{
    static SpriteSheet::Reader reader;
    return reader;
}

// Pulls exactly `n` numbers out of a braced list like "{{1,2},{3,4}}".
bool numbersOf(const std::string& text, float* out, int n)
{
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        // Separators are skipped wherever they stand, so nesting is not checked: "{{1,2},{3,4}}"
        // and "1 2 3 4" give the same four numbers.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double d = std::strtod(p, &end);
        // Fails on text that is no number, on infinity or NaN, on values too large for a float,
        // and on one number too many: "{1,2,3}" fails at the 3 when n is 2.
        if (end == p || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max() || found == n) return false;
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

// An empty reader uninstalls the current one.
void SpriteSheet::setReader(Reader reader)
{
    std::lock_guard lock(readerMutex());
    installedReader() = std::move(reader);
}

bool SpriteSheet::hasReader()
{
    std::lock_guard lock(readerMutex());
    return static_cast<bool>(installedReader());
}

Result<SpriteSheet> SpriteSheet::parse(const uint8_t* data, std::size_t size)
{
    Reader reader;
    {
        std::lock_guard lock(readerMutex());
        // Copied under the lock and called after it is released, so a slow reader does not block
        // others and may itself call setReader.
        reader = installedReader();
    }
    if (!reader) return Result<SpriteSheet>::fail("no sprite-sheet reader installed");
    if (!data || size == 0) return Result<SpriteSheet>::fail("empty sprite sheet");
    return reader(data, size);
}

} // namespace engine
