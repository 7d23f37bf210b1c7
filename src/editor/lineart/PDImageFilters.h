// The editor's line-art service: fits a photo into the 1024 x 768 canvas and
// runs the line-art pipeline on it off the main thread, one job at a time on
// its own worker, handing the result (or the failure) back on the main
// thread. A result for a requester that has gone is dropped.
#pragma once

#include "engine/render/Image.h"
#include "platform/host/MainQueue.h"
#include "platform/host/Workers.h"

#include <functional>
#include <memory>
#include <string>

using EditorImageRef = std::shared_ptr<const engine::Image>;

struct PDImageFilterResult {
    EditorImageRef resultImage;   // 1024 x 768, white lines, premultiplied
    EditorImageRef originalImage; // the very photo the job was given
    std::string error;            // set when the job failed
    bool ok() const { return error.empty() && resultImage != nullptr; }
};

// Who asks for a job: a step of the editor.
class PDImageFiltersTarget {
public:
    virtual ~PDImageFiltersTarget() = default;
    virtual void imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& result) = 0;
    // The job gave no picture; the requester puts its controls back.
    virtual void imageFilteringFailed(const PDImageFilterResult& result) = 0;
};

class PDImageFilters final {
public:
    static constexpr int kCanvasWidth = 1024;
    static constexpr int kCanvasHeight = 768;
    // Photos are fitted into this share of the canvas, leaving a margin.
    static constexpr float kScaleDownFactor = 0.8f;
    static constexpr const char* kDiagnostic = "we're not using JPEG compression";

    static PDImageFilters& sharedImageFilters();
    // A service of its own (tests, benchmarks) on the given queue.
    explicit PDImageFilters(platform::MainQueue& queue = platform::MainQueue::shared());
    PDImageFilters(const PDImageFilters&) = delete;
    PDImageFilters& operator=(const PDImageFilters&) = delete;

    // Starts one job; returns at once. Jobs run one after another.
    void applyFilterPlandrelToImage(EditorImageRef image, float withRate, bool convertColors,
                                    std::weak_ptr<PDImageFiltersTarget> onObject, bool saveOriginalImageToLibrary);

    // The filtering itself, on the calling thread.
    static PDImageFilterResult plandrelImage(const EditorImageRef& image, float filterRate, bool convertColors);

    // Fits the picture into 1024·s x 768·s, width first; with the canvas, the
    // fitted picture is centred on a transparent 1024 x 768 canvas.
    static engine::Image scale(float factor, const engine::Image& image, bool putOnNormalSizeCanvas);
    static engine::Image scaleDownImage(const engine::Image& image) { return scale(kScaleDownFactor, image, true); }
    // The fitted size in points and where it lands on the canvas.
    struct Fit {
        float width = 0, height = 0;
        int x = 0, y = 0;
    };
    static Fit fitFor(float factor, int imageWidth, int imageHeight);

    // The thickness slider: its 0 to 1 covers edge radii 0.2 to 3.8, its
    // middle is the default radius 2.0.
    static constexpr float kDefaultRadius = 2.0f;
    static constexpr float kRadiusHalfRange = 1.8f;
    static constexpr float kMinimumRadius = 0.2f;
    static float getFilterValueFromControllerValue(float v) { return (2 * v - 1) * kRadiusHalfRange + kDefaultRadius; }
    static float getControllerValueFromFilterValue(float r) { return (r - kMinimumRadius) / (2 * kRadiusHalfRange); }

    // Where camera shots go (the photo album); called on the worker.
    using PhotoAlbumWriter = std::function<void(const engine::Image&)>;
    void setPhotoAlbumWriter(PhotoAlbumWriter writer);

    // Blocks until every job taken so far has finished (tests, shutdown).
    void waitIdle() { m_worker.waitIdle(); }

private:
    std::mutex m_albumMutex;
    PhotoAlbumWriter m_album;
    // Last: joined first when the service goes, before the members it uses.
    platform::Workers m_worker;
};
