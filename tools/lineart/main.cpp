// plandrel-lineart IN.png OUT.png --radius R [--negate]
// Applies the game's line-art pipeline to one canvas picture as it stands (no
// fitting) and writes the result as an RGBA PNG: white lines whose opacity is
// the edge strength.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wand/MagickWand.h>

#include "editor/lineart/LineArtFilter.h"

namespace {

// Returns exit status 2 for a bad command line, so callers can return it directly; failures while
// reading, filtering or writing give 1.
int usage()
{
    std::fprintf(stderr, "usage: plandrel-lineart IN.png OUT.png --radius R [--negate]\n");
    return 2;
}

// The text is allocated by MagickWand and must be released with its own function, so it is copied
// first. Call this before destroying the wand, which holds the error.
std::string wandError(MagickWand* wand)
{
    ExceptionType severity;
    char* text = MagickGetException(wand, &severity);
    std::string message = text ? text : "unknown error";
    if (text)
        MagickRelinquishMemory(text);
    return message;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> paths;
    // A negative value marks the radius as not given; the check after the loop then refuses to
    // run.
    double radius = -1.0;
    bool negate = false;
    for (int i = 1; i < argc; ++i) {
        // A trailing --radius without a value fails this test and ends in the branch for unknown
        // options, which prints the usage.
        if (std::strcmp(argv[i], "--radius") == 0 && i + 1 < argc) {
            char* end = nullptr;
            radius = std::strtod(argv[++i], &end);
            // Rejects text without a number, trailing characters as in "2px", and negative values.
            // The negated comparison also catches NaN, which a plain "radius < 0.0" would let
            // through.
            if (end == argv[i] || *end != '\0' || !(radius >= 0.0))
                return usage();
        } else if (std::strcmp(argv[i], "--negate") == 0) {
            negate = true;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return usage();
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    if (paths.size() != 2 || radius < 0.0)
        return usage();

    MagickWandGenesis();
    MagickWand* in = NewMagickWand();
    if (MagickReadImage(in, paths[0].c_str()) == MagickFalse) {
        std::fprintf(stderr, "plandrel-lineart: cannot read %s: %s\n", paths[0].c_str(), wandError(in).c_str());
        DestroyMagickWand(in);
        return 1;
    }
    const std::size_t width = MagickGetImageWidth(in);
    const std::size_t height = MagickGetImageHeight(in);
    std::vector<std::uint8_t> canvas(width * height * 4);
    // The size is tested first, so no export is tried on an empty picture.
    if (width == 0 || height == 0
        || MagickExportImagePixels(in, 0, 0, width, height, "RGBA", CharPixel, canvas.data()) == MagickFalse) {
        std::fprintf(stderr, "plandrel-lineart: cannot read the pixels of %s\n", paths[0].c_str());
        DestroyMagickWand(in);
        return 1;
    }
    DestroyMagickWand(in);

    // The canvas points into the exported buffer, which must outlive the filter call, and its
    // channel order must match the one used for the export.
    const LineArtFilter::Canvas source{canvas.data(), static_cast<std::uint32_t>(width),
                                       static_cast<std::uint32_t>(height), "RGBA"};
    LineArtFilter::Result result = LineArtFilter::apply(source, radius, negate);
    if (!result.ok()) {
        std::fprintf(stderr, "plandrel-lineart: %s\n", result.error.c_str());
        return 1;
    }

    // PNG stores straight alpha: white everywhere, the edge strength in alpha.
    for (std::size_t i = 0; i < result.rgba.size(); i += 4)
        result.rgba[i] = result.rgba[i + 1] = result.rgba[i + 2] = 255;

    MagickWand* out = NewMagickWand();
    // The prefix makes the file an RGBA PNG with 8 bits per channel, whatever the output name ends
    // in.
    const std::string target = "PNG32:" + paths[1];
    // The input's width and height are used again, which relies on the filter keeping the canvas
    // size.
    bool ok = MagickConstituteImage(out, width, height, "RGBA", CharPixel, result.rgba.data()) == MagickTrue;
    // Each step runs only if the one before succeeded, so the message below belongs to the step
    // that failed.
    ok = ok && MagickSetImageDepth(out, 8) == MagickTrue;
    ok = ok && MagickWriteImage(out, target.c_str()) == MagickTrue;
    if (!ok)
        std::fprintf(stderr, "plandrel-lineart: cannot write %s: %s\n", paths[1].c_str(), wandError(out).c_str());
    DestroyMagickWand(out);
    MagickWandTerminus();
    return ok ? 0 : 1;
}
