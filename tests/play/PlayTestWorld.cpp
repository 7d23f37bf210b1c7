/*
 * Puts the engine's shared objects into one known state for a test, then lets the test step frames
 * and send touches by hand. The constructor resets the director before anything else touches it,
 * then sets up the window, bundle, caches, device and random seed, and starts an empty scene.
 * Frames and touches afterwards go through the same shared director, so worlds must not overlap in
 * time. The fixture bundle is written once per process and removed when the process ends.
 */
#include "PlayTestWorld.h"

#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "play/puzzle/PlayDevice.h"
#include "play/puzzle/PlayRandom.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace playtest {

namespace {

namespace fs = std::filesystem;

// A line drawing: a frame, a grid, two diagonals and a circle.
engine::Image drawPicture(engine::Color4B ink)
{
    const int w = 600, h = 450;
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The frame is 4 pixels thick and grid lines are 2 pixels wide every 75: x = 75 and 76
            // are ink, 77 is paper.
            bool line = x < 4 || y < 4 || x >= w - 4 || y >= h - 4 || x % 75 < 2 || y % 75 < 2;
            float cx = x - w / 2.0f, cy = y - h / 2.0f;
            float r = std::sqrt(cx * cx + cy * cy);
            // The circle covers radii between 157 and 163. The diagonals are tested without
            // dividing: |x·h − y·w| < 2·w means less than 2 pixels above or below the line.
            line = line || std::fabs(r - 160) < 3 || std::abs(x * h - y * w) < 2 * w || std::abs((w - x) * h - y * w) < 2 * w;
            img.setPixelAt(x, y, line ? ink : engine::Color4B{250, 248, 240, 255});
        }
    return img;
}

// Removes the process's fixture folder when the test program ends.
struct FolderRemover {
    fs::path dir;
    ~FolderRemover()
    {
        std::error_code ignored;
        // The error-code overload is used because a throw from a destructor would end the program.
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
};

} // namespace

std::string PlayTestWorld::bundleFolder()
{
    // Must be declared before the folder, whose initialiser writes to it.
    static FolderRemover remover;
    static std::string folder = [] {
        // One folder per test process: CTest runs tests side by side, and a
        // layout being rewritten by one must never be read half-done by another.
        fs::path dir = fs::path(PLANDREL_BINARY_DIR) / "test-data" / ("play-bundle-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        remover.dir = dir;
        fs::path src = fs::path(PLANDREL_SOURCE_DIR) / "tests" / "play" / "data";
        for (int n = 1; n <= 5; ++n) {
            std::string name = "planes_0" + std::to_string(n) + ".plist";
            // A leftover folder from an earlier process with the same id may hold these files;
            // without overwriting, the copy would throw.
            fs::copy_file(src / name, dir / name, fs::copy_options::overwrite_existing);
        }
        drawPicture({200, 40, 40, 255}).writePng((dir / (std::string(kTestLevel) + "-final.png")).string());
        drawPicture({30, 30, 30, 255}).writePng((dir / (std::string(kTestLevel) + "-clean.png")).string());
        return dir.string();
    }();
    return folder;
}

PlayTestWorld::PlayTestWorld(engine::Renderer* renderer, const std::string& bundle)
{
    // Comes first, because every reference to the director taken below must be to the fresh one.
    engine::Director::resetShared();
    auto& d = engine::Director::shared();
    d.setWinSize({1024, 768});
    d.getTouchDispatcher().setViewHeight(768);
    engine::FileUtils::shared().setBundleRoot(bundle.empty() ? bundleFolder() : bundle);
    // Drops pictures loaded by an earlier world, which may have read another bundle.
    engine::TextureCache::shared().removeAllTextures();
    play::PlayDevice::setCurrent(play::PlayDevice{});
    play::PlayRandom::shared().seed(1234);
    if (renderer) {
        m_renderer = renderer;
    } else {
        m_nullRenderer = std::make_unique<engine::NullRenderer>();
        m_nullRenderer->setRecording(false);
        m_renderer = m_nullRenderer.get();
    }
    m_scene = engine::Scene::create();
    d.runWithScene(m_scene);
    // The count therefore already stands at 1 when a test starts, so tests measure differences.
    frame();
}

PlayTestWorld::~PlayTestWorld()
{
    // Runs before the members are destroyed, so the renderer and scene still exist while the
    // director goes.
    engine::Director::resetShared();
}

void PlayTestWorld::frame()
{
    engine::Director::shared().mainLoop(m_renderer);
    ++m_frames;
}

void PlayTestWorld::down(int id, float x, float y)
{
    engine::Director::shared().getTouchDispatcher().touchesBegan({{id, {x, y}}});
}

void PlayTestWorld::move(int id, float x, float y)
{
    engine::Director::shared().getTouchDispatcher().touchesMoved({{id, {x, y}}});
}

void PlayTestWorld::up(int id, float x, float y)
{
    engine::Director::shared().getTouchDispatcher().touchesEnded({{id, {x, y}}});
}

} // namespace playtest
