/*
 * Turns a photo into white line art on a worker thread and hands the outcome to whoever asked. A
 * job fits and centres the photo on the canvas, passes those pixels to LineArtFilter and wraps the
 * returned RGBA in a new image. Input that fails a check becomes a result with the photo and an
 * error, which the last step delivers as a failure callback. The album writer is shared between
 * the thread that sets it and the worker, so a mutex guards it.
 */
#include "editor/lineart/PDImageFilters.h"

#include "editor/lineart/LineArtFilter.h"
#include "platform/host/Log.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBytesPerPixel = 4;

// One output sample of a resampling axis: the source samples it averages.
struct Tap {
    // weights[k] belongs to source sample first + k; the weights add up to about 1, which keeps
    // the brightness unchanged.
    int first = 0;
    std::vector<float> weights;
};

// Area averaging when shrinking (every source pixel counts by the share of it
// the output pixel covers), linear when growing: the medium quality a photo
// wants before edge detection, without the cost of a windowed sinc.
std::vector<Tap> taps(int sourceSize, int outputSize)
{
    // Both sizes must be positive, which scale ensures: step divides by outputSize, and the clamps
    // below need a last index of 0 or more.
    std::vector<Tap> out(static_cast<std::size_t>(outputSize));
    double step = static_cast<double>(sourceSize) / outputSize;
    for (int j = 0; j < outputSize; ++j) {
        Tap& t = out[static_cast<std::size_t>(j)];
        if (step >= 1.0) {
            double from = j * step, to = (j + 1) * step;
            int i0 = static_cast<int>(std::floor(from));
            // Rounding can push the last `to` just past sourceSize; the cap keeps ceil from adding
            // a sample beyond the end.
            int i1 = std::min(sourceSize, static_cast<int>(std::ceil(to)));
            t.first = i0;
            for (int i = i0; i < i1; ++i) {
                // Shrinking 5 samples to 2 gives step 2.5: output 0 covers 0 to 2.5 with weights
                // 0.4, 0.4, 0.2, and output 1 starts at sample 2 with 0.2, 0.4, 0.4.
                double cover = std::min<double>(to, i + 1) - std::max<double>(from, i);
                t.weights.push_back(static_cast<float>(cover / step));
            }
        } else {
            // Lines up pixel centres, not edges. Growing 2 to 4, output 1 lands at 0.25 and mixes
            // samples 0 and 1 as 0.75 and 0.25; output 0 lands at -0.25, where both ends clamp to
            // sample 0 and a single weight of 1 remains.
            double centre = (j + 0.5) * step - 0.5;
            int i0 = static_cast<int>(std::floor(centre));
            float f = static_cast<float>(centre - i0);
            int a = std::clamp(i0, 0, sourceSize - 1), b = std::clamp(i0 + 1, 0, sourceSize - 1);
            t.first = a;
            if (b == a) t.weights = {1.0f};
            else t.weights = {1.0f - f, f};
        }
    }
    return out;
}

// The picture resampled to w x h, premultiplied.
engine::Image resample(const engine::Image& source, int w, int h)
{
    // Two passes per output row: the source rows under it are summed into one float line of source
    // width, then that line is summed across columns. Values are rounded once, at the end.
    const int sw = source.width(), sh = source.height();
    const bool premultiply = !source.premultiplied();
    auto columns = taps(sw, w);
    auto rows = taps(sh, h);
    std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * kBytesPerPixel);
    std::vector<float> line(static_cast<std::size_t>(sw) * kBytesPerPixel);
    const uint8_t* px = source.data();
    for (int y = 0; y < h; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        const Tap& r = rows[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < r.weights.size(); ++k) {
            const float wgt = r.weights[k];
            const uint8_t* src = px + static_cast<std::size_t>(r.first + static_cast<int>(k)) * sw * kBytesPerPixel;
            float* dst = line.data();
            if (premultiply) {
                for (int x = 0; x < sw; ++x, src += 4, dst += 4) {
                    // Colours are weighted by alpha before averaging, so transparent pixels don't
                    // bleed their colour into the edges. Red 200 at alpha 128 adds about 100 at
                    // full weight.
                    float a = src[3] * (1.0f / 255.0f) * wgt;
                    dst[0] += src[0] * a;
                    dst[1] += src[1] * a;
                    dst[2] += src[2] * a;
                    dst[3] += src[3] * wgt;
                }
            } else {
                for (int i = 0; i < sw * 4; ++i) dst[i] += src[i] * wgt;
            }
        }
        uint8_t* o = out.data() + static_cast<std::size_t>(y) * w * kBytesPerPixel;
        for (int x = 0; x < w; ++x, o += 4) {
            const Tap& c = columns[static_cast<std::size_t>(x)];
            float acc[4] = {0, 0, 0, 0};
            const float* s = line.data() + static_cast<std::size_t>(c.first) * kBytesPerPixel;
            for (float wgt : c.weights) {
                acc[0] += s[0] * wgt;
                acc[1] += s[1] * wgt;
                acc[2] += s[2] * wgt;
                acc[3] += s[3] * wgt;
                s += 4;
            }
            // Adding 0.5 turns the truncating cast into rounding to nearest: 99.6 becomes 100.1
            // and is stored as 100.
            for (int ch = 0; ch < 4; ++ch) o[ch] = static_cast<uint8_t>(std::clamp(acc[ch] + 0.5f, 0.0f, 255.0f));
        }
    }
    return engine::Image(w, h, std::move(out), true);
}

// The job's thread, and the library's threads it starts, give way to the
// frame loop: the popup keeps turning while the edges are found.
void yieldToTheFrameLoop()
{
    // Kept per thread, so the system calls below run once for a worker thread and not for every
    // job.
    static thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    constexpr int kBackgroundNice = 10;
    // On Linux the nice value belongs to a single thread, so the thread id lowers this one and
    // leaves the main thread alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);
    // Half the cores at most: the renderer draws the frames on the others.
    LineArtFilter::limitThreads(std::max(1u, std::thread::hardware_concurrency() / 2));
}

// Leaves resultImage null, so ok() is false, and hands the photo back with the reason.
PDImageFilterResult refused(const EditorImageRef& image, const std::string& why)
{
    PDImageFilterResult result;
    result.originalImage = image;
    result.error = why;
    return result;
}

} // namespace

PDImageFilters& PDImageFilters::sharedImageFilters()
{
    static PDImageFilters filters;
    return filters;
}

// One worker thread, which is what makes the jobs run in turn.
PDImageFilters::PDImageFilters(platform::MainQueue& queue) : m_worker(1, queue) {}

void PDImageFilters::setPhotoAlbumWriter(PhotoAlbumWriter writer)
{
    // A job reads the writer only after filtering, so a change also reaches jobs already queued.
    std::lock_guard<std::mutex> lock(m_albumMutex);
    m_album = std::move(writer);
}

PDImageFilters::Fit PDImageFilters::fitFor(float factor, int imageWidth, int imageHeight)
{
    Fit fit;
    if (imageWidth <= 0 || imageHeight <= 0) return fit;
    fit.width = factor * kCanvasWidth;
    fit.height = fit.width * (static_cast<float>(imageHeight) / static_cast<float>(imageWidth));
    // A 3000 x 4000 photo at 0.8 starts as 819.2 x 1092.3, over the 614.4 limit, so both sides
    // shrink by 0.5625 to 460.8 x 614.4.
    if (fit.height > factor * kCanvasHeight) {
        float shrink = (factor * kCanvasHeight) / fit.height;
        fit.width *= shrink;
        fit.height *= shrink;
    }
    // For that photo x = 512 - 230 = 282 and y = 384 - 307 = 77. Both can go negative when the
    // factor is above 1.
    fit.x = kCanvasWidth / 2 - static_cast<int>(std::trunc(fit.width / 2));
    fit.y = kCanvasHeight / 2 - static_cast<int>(std::trunc(fit.height / 2));
    return fit;
}

engine::Image PDImageFilters::scale(float factor, const engine::Image& image, bool putOnNormalSizeCanvas)
{
    // resample reads four bytes a pixel, so a buffer of another size is handled like an empty
    // picture.
    if (image.empty() || image.byteSize() != static_cast<std::size_t>(image.width()) * image.height() * kBytesPerPixel)
        return putOnNormalSizeCanvas ? engine::Image(kCanvasWidth, kCanvasHeight) : engine::Image();
    Fit fit = fitFor(factor, image.width(), image.height());
    // A very flat picture can round to nothing: 4000 x 1 at 0.8 is about 0.2 high. It keeps one
    // row.
    int w = std::max(1, static_cast<int>(std::lround(fit.width)));
    int h = std::max(1, static_cast<int>(std::lround(fit.height)));
    engine::Image fitted = resample(image, w, h);
    if (!putOnNormalSizeCanvas) return fitted;

    std::vector<uint8_t> canvas(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight * kBytesPerPixel, 0);
    for (int y = 0; y < h; ++y) {
        int cy = fit.y + y;
        if (cy < 0 || cy >= kCanvasHeight) continue;
        // Clips to the canvas; with a negative fit.x the copy starts x0 - fit.x pixels into the
        // fitted row.
        int x0 = std::max(0, fit.x), x1 = std::min(kCanvasWidth, fit.x + w);
        if (x1 <= x0) continue;
        std::copy_n(fitted.data() + (static_cast<std::size_t>(y) * w + (x0 - fit.x)) * kBytesPerPixel,
                    static_cast<std::size_t>(x1 - x0) * kBytesPerPixel,
                    canvas.data() + (static_cast<std::size_t>(cy) * kCanvasWidth + x0) * kBytesPerPixel);
    }
    return engine::Image(kCanvasWidth, kCanvasHeight, std::move(canvas), true);
}

PDImageFilterResult PDImageFilters::plandrelImage(const EditorImageRef& image, float filterRate, bool convertColors)
{
    // The library aborts the process on a picture with a zero side, so
    // nothing empty or malformed gets that far.
    if (!image || image->empty()) return refused(image, "empty image");
    if (image->byteSize() != static_cast<std::size_t>(image->width()) * image->height() * kBytesPerPixel)
        return refused(image, "not a packed 32-bit picture");
    // The negated comparison refuses NaN as well as zero and negative radii.
    if (!(filterRate > 0) || !std::isfinite(filterRate)) return refused(image, "bad edge radius");

    // Must live until apply returns, since `pixels` only points into it.
    engine::Image canvas = scaleDownImage(*image);
    PDLog("%s", kDiagnostic);
    // Our canvas is premultiplied RGBA, one 32-bit word a pixel.
    LineArtFilter::Canvas pixels{canvas.data(), static_cast<std::uint32_t>(canvas.width()),
                                 static_cast<std::uint32_t>(canvas.height()), "RGBA"};
    LineArtFilter::Result lines = LineArtFilter::apply(pixels, static_cast<double>(filterRate), convertColors);
    if (!lines.ok()) {
        std::fprintf(stderr, "%s %s\n", "PDImageFilters.cpp", lines.error.c_str());
        return refused(image, lines.error);
    }
    PDImageFilterResult result;
    result.originalImage = image;
    result.resultImage = std::make_shared<const engine::Image>(static_cast<int>(lines.width), static_cast<int>(lines.height),
                                                               std::move(lines.rgba), true);
    return result;
}

void PDImageFilters::applyFilterPlandrelToImage(EditorImageRef image, float withRate, bool convertColors,
                                                std::weak_ptr<PDImageFiltersTarget> onObject, bool saveOriginalImageToLibrary)
{
    m_worker.submit(
        std::move(onObject),
        [this, image, withRate, convertColors, saveOriginalImageToLibrary] {
            yieldToTheFrameLoop();
            PDImageFilterResult result = plandrelImage(image, withRate, convertColors);
            // The untouched photo is saved even when filtering failed, and before the requester
            // hears the result.
            if (saveOriginalImageToLibrary && image && !image->empty()) {
                PhotoAlbumWriter album;
                {
                    std::lock_guard<std::mutex> lock(m_albumMutex);
                    // Copied under the lock and called outside it, so a slow save doesn't hold up
                    // setPhotoAlbumWriter.
                    album = m_album;
                }
                if (album) album(*image);
            }
            return result;
        },
        [](PDImageFiltersTarget& target, PDImageFilterResult result) {
            if (result.ok()) target.imageFinishedFilteringWithOriginalAndResultImages(result);
            else target.imageFilteringFailed(result);
        });
}
