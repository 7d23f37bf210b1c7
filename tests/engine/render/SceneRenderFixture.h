// A director showing one scene in the shared offscreen view, with the
// fixtures folder as the bundle.
#pragma once

#include "RenderFixture.h"
#include "TestData.h"

#include "engine/nodes/BMFont.h"
#include "engine/render/GLHeaders.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace rendertest {

class SceneRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        view();
        engine::Director::resetShared();
        director().setWinSize(engine::Size(kWidth, kHeight));
        engine::FileUtils::shared().setBundleRoot(dataDir());
        engine::FileUtils::shared().setContentScale(1);
        m_scene = engine::Scene::create();
        director().runWithScene(m_scene);
        director().step(0);
    }
    void TearDown() override
    {
        // Whatever the test drew, GL saw no call it refused.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        m_scene.reset();
        engine::Director::resetShared();
        view().renderer().setContentScale(1);
        engine::FileUtils::shared().setContentScale(1);
        engine::BMFont::purgeCachedFonts();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
    }

    engine::Director& director() { return engine::Director::shared(); }
    engine::Scene& scene() { return *m_scene; }
    engine::Image render()
    {
        director().drawScene(view().renderer());
        return view().readPixels();
    }

    // A solid texture of one colour (straight alpha).
    static engine::TextureRef solid(engine::Color4B c, int w = 4, int h = 4)
    {
        engine::Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.setPixelAt(x, y, c);
        return engine::Texture::create(std::move(img));
    }

private:
    engine::SceneRef m_scene;
};

// Counts the pixels of `image` (bottom-left origin) for which `expectWhite`
// and the pixel's red channel disagree; prints the first few.
template <class Pred>
int mismatches(const engine::Image& image, Pred expectLit, int threshold = 128)
{
    int bad = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool lit = pixelFromBottom(image, x, y).r >= threshold;
            if (lit != expectLit(x, y)) {
                if (bad < 5) ADD_FAILURE() << "pixel " << x << "," << y << (lit ? " lit" : " dark");
                ++bad;
            }
        }
    return bad;
}

} // namespace rendertest
