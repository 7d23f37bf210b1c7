#include "editor/lineart/LineArtFilter.h"

#include <mutex>

#include <wand/MagickWand.h>

namespace {

// Owns one wand for the length of a job.
class Wand final {
public:
    Wand() : m_wand(NewMagickWand()) {}
    ~Wand() { DestroyMagickWand(m_wand); }
    Wand(const Wand&) = delete;
    Wand& operator=(const Wand&) = delete;
    MagickWand* get() const { return m_wand; }

    std::string exception() const
    {
        ExceptionType severity;
        char* text = MagickGetException(m_wand, &severity);
        std::string message = text ? text : "";
        if (text)
            MagickRelinquishMemory(text);
        return message;
    }

private:
    MagickWand* m_wand;
};

class Pixel final {
public:
    Pixel() : m_pixel(NewPixelWand()) {}
    ~Pixel() { DestroyPixelWand(m_pixel); }
    Pixel(const Pixel&) = delete;
    Pixel& operator=(const Pixel&) = delete;
    PixelWand* get() const { return m_pixel; }

private:
    PixelWand* m_pixel;
};

class Iterator final {
public:
    explicit Iterator(MagickWand* wand) : m_it(NewPixelIterator(wand)) {}
    ~Iterator()
    {
        if (m_it)
            DestroyPixelIterator(m_it);
    }
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;
    PixelIterator* get() const { return m_it; }

private:
    PixelIterator* m_it;
};

// MagickWandGenesis once per process: the library is not safe to set up and
// tear down around concurrent jobs.
void ensureGenesis()
{
    static std::once_flag once;
    std::call_once(once, [] { MagickWandGenesis(); });
}

bool isPackedMap(std::string_view map)
{
    for (std::string_view packed : {"BGRA", "RGBA", "ARGB", "ABGR", "BGRP", "RGBP", "PRGB", "PBGR"})
        if (map == packed) return true;
    return false;
}

LineArtFilter::Result failure(const char* operation, int line, const std::string& text)
{
    LineArtFilter::Result result;
    result.error = std::string(operation) + " " + std::to_string(line) + " " + text;
    return result;
}

} // namespace

void LineArtFilter::limitThreads(unsigned threads)
{
    ensureGenesis();
    MagickSetResourceLimit(ThreadResource, threads == 0 ? 1 : threads);
}

LineArtFilter::Result LineArtFilter::apply(const Canvas& canvas, double radius, bool negate)
{
    // Constituting an image of zero width or height aborts the process.
    if (canvas.pixels == nullptr || canvas.width == 0 || canvas.height == 0)
        return failure("MagickConstituteImage", __LINE__, "empty image");
    // Canvases are packed 32-bit pixels; a three-channel map would read them
    // a quarter off and walk past the end of the buffer.
    if (!isPackedMap(canvas.map))
        return failure("MagickConstituteImage", __LINE__, "not a packed 32-bit pixel map");

    ensureGenesis();
    Wand wand;
    const std::string map(canvas.map);
    const std::size_t width = canvas.width;
    const std::size_t height = canvas.height;

    if (MagickConstituteImage(wand.get(), width, height, map.c_str(), CharPixel, canvas.pixels) == MagickFalse)
        return failure("MagickConstituteImage", __LINE__, wand.exception());
    MagickSetFormat(wand.get(), "png");
    MagickSetImageDepth(wand.get(), 8);

    if (MagickTransformImageColorspace(wand.get(), GRAYColorspace) == MagickFalse)
        return failure("MagickTransformImageColorspace", __LINE__, wand.exception());
    if (negate && MagickNegateImage(wand.get(), MagickTrue) == MagickFalse)
        return failure("MagickNegateImage", __LINE__, wand.exception());
    if (MagickEdgeImage(wand.get(), radius) == MagickFalse)
        return failure("MagickEdgeImage", __LINE__, wand.exception());
    {
        Pixel black;
        PixelSetColor(black.get(), "#000000");
        if (MagickBorderImage(wand.get(), black.get(), 1, 1) == MagickFalse)
            return failure("MagickBorderImage", __LINE__, wand.exception());
    }

    // Alpha from the grey value, row by row over the top-left width x height.
    {
        Iterator it(wand.get());
        if (!it.get())
            return failure("NewPixelIterator", __LINE__, wand.exception());
        for (std::size_t y = 0; y < height; ++y) {
            std::size_t count = 0;
            PixelWand** row = PixelGetNextIteratorRow(it.get(), &count);
            if (!row)
                break;
            for (std::size_t x = 0; x < width && x < count; ++x)
                PixelSetAlphaQuantum(row[x], PixelGetGreenQuantum(row[x]));
            PixelSyncIterator(it.get());
        }
    }

    // The exported region is the top-left corner of the bordered picture, so
    // the lines sit one pixel right and down and the first row and column are
    // border (black, hence transparent).
    Result result;
    result.width = canvas.width;
    result.height = canvas.height;
    result.rgba.resize(width * height * 4);
    if (MagickExportImagePixels(wand.get(), 0, 0, width, height, "RGBA", CharPixel, result.rgba.data())
        == MagickFalse)
        return failure("MagickExportImagePixels", __LINE__, wand.exception());
    return result;
}
