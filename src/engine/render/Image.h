// A picture in memory: 8-bit RGBA, top row first. Decodes PNG and JPEG,
// writes PNG; the CPU side of every texture and every screenshot.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a PNG keeps of the alpha channel: screenshots of a blended frame want
// it forced opaque (GL leaves partial alpha there), pictures keep it.
enum class PngAlpha { Keep, ForceOpaque, DropToRgb };

class Image final {
public:
    // Larger pictures are refused before any allocation: a file of a few
    // hundred bytes may claim a picture of a gigabyte. 64 megapixels is more
    // than any camera photo the editor is given.
    static constexpr int kMaxSide = 16384;
    static constexpr long kMaxPixels = 64L * 1024 * 1024;

    Image() = default;
    Image(int width, int height);   // transparent black
    Image(int width, int height, std::vector<uint8_t> rgba, bool premultiplied = false);

    // PNG or JPEG, told apart by their signatures.
    static Result<Image> decode(const uint8_t* data, std::size_t size);
    static Result<Image> load(const std::string& path);

    // Compression level 0-9; 1 is fast and still small for screenshots.
    std::vector<uint8_t> encodePng(PngAlpha alpha = PngAlpha::Keep, int level = 1) const;
    // Written whole: to a temporary file beside the target, then renamed.
    Result<bool> writePng(const std::string& path, PngAlpha alpha = PngAlpha::Keep,
                          int level = 1) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    const uint8_t* data() const { return m_rgba.data(); }
    uint8_t* data() { return m_rgba.data(); }
    std::size_t byteSize() const { return m_rgba.size(); }

    // Whether colour is already multiplied by alpha (what the GL blend expects).
    bool premultiplied() const { return m_premultiplied; }
    void premultiplyAlpha();
    // Back to straight alpha (what PNG files hold); a colour c <= a comes back
    // from premultiplyAlpha exactly.
    void unpremultiplyAlpha();
    // True when every pixel has alpha 255.
    bool opaque() const;

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color4B pixelAt(int x, int y) const;
    void setPixelAt(int x, int y, Color4B c);

    void flipVertically();

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
    bool m_premultiplied = false;
};

} // namespace engine
