// A headless stage for play tests: the real director, touch dispatcher and
// texture cache over a null renderer, reading a small bundle of plane layouts
// and a drawn level picture from a temporary folder.
#pragma once

#include "engine/base/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/nodes/Scene.h"
#include "engine/input/TouchDispatcher.h"

#include <memory>
#include <string>

namespace playtest {

// The level name whose pictures the test bundle holds.
inline constexpr const char* kTestLevel = "robot";

class PlayTestWorld final {
public:
    // `renderer` null uses a null renderer of 1024x768; `bundle` empty uses
    // the small test bundle below.
    explicit PlayTestWorld(engine::Renderer* renderer = nullptr, const std::string& bundle = {});
    ~PlayTestWorld();
    PlayTestWorld(const PlayTestWorld&) = delete;
    PlayTestWorld& operator=(const PlayTestWorld&) = delete;

    // A folder with "planes_01.plist" to "planes_05.plist" and the pictures
    // "robot-final.png" and "robot-clean.png" (600x450, a line drawing).
    static std::string bundleFolder();
    // The game's own baked bundle (the shipped layouts and pictures).
    static std::string shippedBundleFolder() { return PLANDREL_BUNDLE_DIR; }

    engine::Scene& scene() { return *m_scene; }
    // One frame of 1/60 s: update, then draw.
    void frame();
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
    unsigned long frameCount() const { return m_frames; }

    // Touches in window points, origin at the top-left, as a touch screen reports them.
    void down(int id, float x, float y);
    void move(int id, float x, float y);
    void up(int id, float x, float y);

private:
    std::unique_ptr<engine::NullRenderer> m_nullRenderer;
    engine::Renderer* m_renderer = nullptr;
    std::shared_ptr<engine::Scene> m_scene;
    unsigned long m_frames = 0;
};

} // namespace playtest
