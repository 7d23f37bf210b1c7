// The line-art pixel pipeline: turns a canvas picture into white lines whose
// opacity is the edge strength. Shared by the editor's filter jobs and the
// resource baker, so shipped levels and player levels look alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LineArtFilter final {
public:
    // Pixels of a canvas as MagickWand reads them: `map` names the byte order of
    // one packed 32-bit pixel ("BGRA" for a little-endian premultiplied-first
    // bitmap, "RGBA", "ARGB", "BGRP", ...), one byte per channel, rows top to
    // bottom. Other maps are refused.
    struct Canvas {
        const std::uint8_t* pixels = nullptr;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::string_view map = "BGRA";
    };

    // The filtered picture: width x height pixels, RGBA, premultiplied, every
    // pixel white at the opacity of its edge, so R = G = B = A. Empty with a
    // message when a step failed.
    struct Result {
        std::vector<std::uint8_t> rgba;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::string error; // "<operation> <line> <exception text>"
        bool ok() const { return error.empty(); }
    };

    static constexpr std::uint32_t kCanvasWidth = 1024;
    static constexpr std::uint32_t kCanvasHeight = 768;

    // Grey, optional negation, edge detection with `radius`, a one-pixel black
    // border, then the top-left width x height of the bordered picture with the
    // alpha taken from the grey value. Thread-safe; each call has its own wand.
    static Result apply(const Canvas& canvas, double radius, bool negate);

    // At most this many threads for the library from now on (the process's
    // one setting), so a job leaves cores to the rest of the program.
    static void limitThreads(unsigned threads);

    LineArtFilter() = delete;
};
