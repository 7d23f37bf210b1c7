/*
 * Turns PNG and JPEG bytes into 8-bit RGBA pixels and writes such pixels back as PNG. Decoding
 * picks a library by the leading signature bytes, and both paths check the claimed size before
 * making the pixel buffer. Both libraries' errors end as failed results or an empty vector rather
 * than ending the process. The alpha conversions work in place and keep a flag, so repeating one
 * changes nothing.
 */
#include "engine/render/Image.h"

#include "engine/base/RegularFile.h"

#include <algorithm>

#include <png.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kJpegSignature[3] = {0xff, 0xd8, 0xff};

// The side limits are tested before the product, which keeps w * h small enough not to overflow. A
// picture of 16384 x 4096 has exactly kMaxPixels pixels and passes; one more row is refused.
bool sizeAcceptable(long w, long h)
{
    return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide && w * h <= Image::kMaxPixels;
}

// Uses libpng's simplified API in two steps: the first reads only the header, so the size can be
// refused before memory is set aside for pixels.
Result<Image> decodePng(const uint8_t* data, std::size_t size)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return Result<Image>::fail(std::string("bad PNG: ") + image.message);
    if (!sizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        return Result<Image>::fail("PNG too large or empty");
    }
    // Asking for RGBA makes libpng convert grey, palette and 16-bit files. It has to be set before
    // PNG_IMAGE_SIZE, which computes the byte count from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return Result<Image>::fail("bad PNG: " + message);
    }
    return Result<Image>::ok(Image(int(image.width), int(image.height), std::move(pixels)));
}

// The libjpeg error manager with a jump target added. `mgr` must stay the first member, because
// jpegErrorExit casts the library's pointer to it back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which exits the process. The library does not expect this
// function to return, so it saves the message and jumps back into decodeJpeg.
void jpegErrorExit(j_common_ptr info)
{
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Drops warnings and trace output, so a damaged file that libjpeg can recover from still decodes.
void jpegSilence(j_common_ptr, int) {}

Result<Image> decodeJpeg(const uint8_t* data, std::size_t size)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    err.message[0] = 0;
    // Locals touched after setjmp must not live in registers.
    std::vector<uint8_t> pixels;
    // Tells the error branch whether there is a decompressor to destroy. It changes after setjmp,
    // so without volatile its value after the jump would be indeterminate.
    volatile bool created = false;
    if (setjmp(err.jump)) {
        if (created) jpeg_destroy_decompress(&info);
        return Result<Image>::fail(std::string("bad JPEG: ") + err.message);
    }
    jpeg_create_decompress(&info);
    created = true;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // libjpeg has no conversion from these colour spaces to RGB.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return Result<Image>::fail("CMYK JPEG is not supported");
    }
    // Set after the header is read, since jpeg_read_header fills in a default output space, and
    // before decompression starts. This libjpeg-turbo format writes four bytes per pixel with
    // alpha 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (!sizeAcceptable(info.output_width, info.output_height) || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return Result<Image>::fail("JPEG too large or empty");
    }
    const int w = int(info.output_width), h = int(info.output_height);
    pixels.resize(std::size_t(w) * h * 4);
    // libjpeg advances output_scanline itself, so each row's address is derived from it and no
    // separate counter can drift.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * w * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Result<Image>::ok(Image(w, h, std::move(pixels)));
}

// Receives encoded bytes from libpng in pieces and appends them to the vector registered with
// png_set_write_fn.
void pngWriteToVector(png_structp png, png_bytep bytes, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

void pngFlushNothing(png_structp) {}

} // namespace

Image::Image(int width, int height)
    : m_width(width), m_height(height), m_rgba(std::size_t(width) * height * 4, 0)
{
}

Image::Image(int width, int height, std::vector<uint8_t> rgba, bool premultiplied)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)), m_premultiplied(premultiplied)
{
    // Makes the buffer match the dimensions whatever was passed: a 2 x 2 image always holds 16
    // bytes, with a short input padded by zeros and a long one cut.
    m_rgba.resize(std::size_t(width) * height * 4, 0);
}

Result<Image> Image::decode(const uint8_t* data, std::size_t size)
{
    if (data && size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return decodePng(data, size);
    if (data && size >= sizeof kJpegSignature && std::memcmp(data, kJpegSignature, sizeof kJpegSignature) == 0)
        return decodeJpeg(data, size);
    return Result<Image>::fail("neither PNG nor JPEG data");
}

Result<Image> Image::load(const std::string& path)
{
    auto bytes = RegularFile::read(path);
    if (!bytes) return Result<Image>::fail(bytes.error());
    auto image = decode(bytes->data(), bytes->size());
    if (!image) return Result<Image>::fail(path + ": " + image.error());
    return image;
}

// Returns an empty vector both for an empty image and for a libpng failure. Colours are written as
// stored, so a premultiplied image needs unpremultiplyAlpha first if the file is to hold straight
// alpha.
std::vector<uint8_t> Image::encodePng(PngAlpha alpha, int level) const
{
    std::vector<uint8_t> out;
    if (empty()) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call returns here through longjmp, and the partial output is
    // thrown away.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return out;
    }
    const bool rgb = alpha == PngAlpha::DropToRgb;
    const int channels = rgb ? 3 : 4;
    png_set_write_fn(png, &out, pngWriteToVector, pngFlushNothing);
    png_set_compression_level(png, level);
    // Trying every filter on each row is slow, so the fast levels skip filtering.
    png_set_filter(png, 0, level <= 1 ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(m_width), png_uint_32(m_height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(std::size_t(m_width) * channels);
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* src = m_rgba.data() + std::size_t(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            // Source pixels are 4 bytes apart, output pixels `channels` apart: with DropToRgb,
            // pixel 2 is read from byte 8 and written at byte 6.
            for (int c = 0; c < 3; ++c) row[x * channels + c] = src[x * 4 + c];
            if (!rgb) row[x * 4 + 3] = alpha == PngAlpha::ForceOpaque ? 255 : src[x * 4 + 3];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Result<bool> Image::writePng(const std::string& path, PngAlpha alpha, int level) const
{
    if (empty()) return Result<bool>::fail("empty image");
    std::vector<uint8_t> bytes = encodePng(alpha, level);
    if (bytes.empty()) return Result<bool>::fail("PNG encoding failed");
    // The process id keeps two processes saving the same path from sharing a temporary file.
    // Staying in the same directory lets rename replace the target in one step.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return Result<bool>::fail("cannot write " + temp);
    bool good = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // In this and the next lines the call stands left of &&, so it runs even after an earlier
    // failure; otherwise a failed write would leave the file open. The fsync puts the data on disk
    // before the rename exposes it.
    good = (std::fflush(f) == 0) && good;
    good = (::fsync(fileno(f)) == 0) && good;
    good = (std::fclose(f) == 0) && good;
    if (!good || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return Result<bool>::fail("cannot write " + path);
    }
    return Result<bool>::ok(true);
}

// Scales each colour by its alpha: 200 at alpha 128 becomes (25600 + 127) / 255 = 100. The flag
// prevents a second call from darkening the picture again.
void Image::premultiplyAlpha()
{
    if (m_premultiplied) return;
    uint8_t* p = m_rgba.data();
    for (std::size_t i = 0, n = m_rgba.size(); i < n; i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) continue;
        // Rounded, so 255 * a / 255 stays exact at both ends.
        p[i + 0] = uint8_t((p[i + 0] * a + 127) / 255);
        p[i + 1] = uint8_t((p[i + 1] * a + 127) / 255);
        p[i + 2] = uint8_t((p[i + 2] * a + 127) / 255);
    }
    m_premultiplied = true;
}

void Image::unpremultiplyAlpha()
{
    if (!m_premultiplied) return;
    uint8_t* p = m_rgba.data();
    for (std::size_t i = 0, n = m_rgba.size(); i < n; i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) continue;
        // Alpha 0 would divide by zero and has lost its colour anyway, so it gives black. The
        // clamp handles colours above their alpha: 200 at alpha 100 works out as 510 and is stored
        // as 255.
        for (int c = 0; c < 3; ++c)
            p[i + c] = a == 0 ? 0 : uint8_t(std::min(255u, (p[i + c] * 255u + a / 2) / a));
    }
    m_premultiplied = false;
}

// An image without pixels counts as opaque, because the loop finds nothing to reject.
bool Image::opaque() const
{
    for (std::size_t i = 3, n = m_rgba.size(); i < n; i += 4)
        if (m_rgba[i] != 255) return false;
    return true;
}

Color4B Image::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B{0, 0, 0, 0};
    const uint8_t* p = m_rgba.data() + (std::size_t(y) * m_width + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

void Image::setPixelAt(int x, int y, Color4B c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = m_rgba.data() + (std::size_t(y) * m_width + x) * 4;
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Image::flipVertically()
{
    const std::size_t stride = std::size_t(m_width) * 4;
    std::vector<uint8_t> tmp(stride);
    // Swaps rows from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places, and the
    // middle one stays.
    for (int y = 0; y < m_height / 2; ++y) {
        uint8_t* a = m_rgba.data() + y * stride;
        uint8_t* b = m_rgba.data() + (m_height - 1 - y) * stride;
        std::memcpy(tmp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, tmp.data(), stride);
    }
}

} // namespace engine
