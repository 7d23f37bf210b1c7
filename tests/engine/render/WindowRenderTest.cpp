// The host's path: an SDL window's GL context handed to the renderer, the
// picture letterboxed inside the window. Runs on SDL's offscreen video
// driver, so no display is needed.
#include "engine/render/GLContext.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

using namespace engine;

namespace {

// The picture is 100x75 points; the window 240x150 pixels, so the picture
// scales by 2 to 200x150 and sits 20 pixels from the left.
constexpr int kWindowW = 240, kWindowH = 150;
constexpr float kPictureW = 100, kPictureH = 75;
constexpr int kBar = 20, kScale = 2;

Mat4 pictureOrtho()
{
    Mat4 m;
    m.at(0, 0) = 2 / kPictureW;
    m.at(1, 1) = 2 / kPictureH;
    m.at(2, 2) = -1;
    m.at(0, 3) = -1;
    m.at(1, 3) = -1;
    return m;
}

Quad flat(float x0, float y0, float x1, float y1, Color4B c)
{
    Quad q;
    q.bl = {Vec3(x0, y0, 0), c, {}};
    q.br = {Vec3(x1, y0, 0), c, {}};
    q.tl = {Vec3(x0, y1, 0), c, {}};
    q.tr = {Vec3(x1, y1, 0), c, {}};
    return q;
}

class SDLWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        GLContext::setSDLWindowAttributes();
        m_window = SDL_CreateWindow("test", 0, 0, kWindowW, kWindowH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(m_window) << SDL_GetError();
        SDL_GLContext gl = SDL_GL_CreateContext(m_window);
        ASSERT_TRUE(gl) << SDL_GetError();
        m_context = GLContext::adoptSDL(m_window, gl, true);
    }
    void TearDown() override
    {
        m_context.reset();
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_Quit();
    }
    SDL_Window* m_window = nullptr;
    std::unique_ptr<GLContext> m_context;
};

} // namespace

TEST_F(SDLWindow, LetterboxedPictureScissorAndReadBack)
{
    ASSERT_NE(m_context->description().find("/"), std::string::npos);
    GLRenderer r(Size(kPictureW, kPictureH), 1);
    r.setViewport(Rect(kBar, 0, kPictureW * kScale, kPictureH * kScale), Size(kWindowW, kWindowH));
    r.setProjection(pictureOrtho());
    r.beginFrame(Color4F{0, 0, 1, 1});
    const Quad red = flat(10, 10, 30, 20, Color4B{255, 0, 0, 255});
    r.drawQuads(Mat4::identity(), nullptr, &red, 1, kBlendPremultiplied);
    // Clipped to 40..60 x 0..75 points: only the part of this quad inside shows.
    r.pushScissor(Rect(40, 0, 20, 75));
    const Quad green = flat(30, 40, 90, 50, Color4B{0, 255, 0, 255});
    r.drawQuads(Mat4::identity(), nullptr, &green, 1, kBlendPremultiplied);
    r.popScissor();
    r.endFrame();

    // The whole window: black bars, blue picture.
    std::vector<uint8_t> window(std::size_t(kWindowW) * kWindowH * 4);
    glReadPixels(0, 0, kWindowW, kWindowH, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    auto at = [&](int x, int y) { return &window[(std::size_t(y) * kWindowW + x) * 4]; };   // bottom-up
    EXPECT_EQ(at(5, 70)[2], 0);                      // left bar
    EXPECT_EQ(at(kWindowW - 5, 70)[2], 0);           // right bar
    EXPECT_EQ(at(kBar + 1, 1)[2], 255);              // picture corner
    // The red quad: points 10..30 x 10..20 -> window 40..80 x 20..40.
    EXPECT_EQ(at(kBar + 2 * 10, 2 * 10)[0], 255);
    EXPECT_EQ(at(kBar + 2 * 10 - 1, 2 * 10)[0], 0);
    EXPECT_EQ(at(kBar + 2 * 30 - 1, 2 * 20 - 1)[0], 255);
    EXPECT_EQ(at(kBar + 2 * 30, 2 * 20 - 1)[0], 0);
    // The green quad shows only inside the scissor: points 40..60.
    EXPECT_EQ(at(kBar + 2 * 35, 2 * 45)[1], 0);
    EXPECT_EQ(at(kBar + 2 * 40, 2 * 45)[1], 255);
    EXPECT_EQ(at(kBar + 2 * 60 - 1, 2 * 45)[1], 255);
    EXPECT_EQ(at(kBar + 2 * 60, 2 * 45)[1], 0);

    // The renderer's own read-back is the picture without the bars.
    const Image picture = r.readPixels();
    ASSERT_EQ(picture.width(), int(kPictureW * kScale));
    ASSERT_EQ(picture.height(), int(kPictureH * kScale));
    EXPECT_EQ(picture.pixelAt(20, picture.height() - 1 - 20).r, 255);
    EXPECT_EQ(picture.pixelAt(0, 0).b, 255);
    m_context->swapBuffers();
}

TEST_F(SDLWindow, SharedContextSeesTexturesMadeOnTheMainThread)
{
    GLRenderer r(Size(kPictureW, kPictureH), 1);
    Image img(2, 1);
    img.setPixelAt(0, 0, Color4B{10, 20, 30, 255});
    img.setPixelAt(1, 0, Color4B{40, 50, 60, 255});
    TextureRef texture = Texture::create(std::move(img));
    // Drawing uploads it.
    r.setProjection(pictureOrtho());
    r.beginFrame(Color4F{0, 0, 0, 1});
    Quad q = flat(0, 0, 2, 1, Color4B{255, 255, 255, 255});
    r.drawQuads(Mat4::identity(), texture.get(), &q, 1, kBlendPremultiplied);
    r.endFrame();
    glFinish();
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    ASSERT_NE(name, 0);

    auto shared = m_context->createShared();
    ASSERT_TRUE(shared) << shared.error();
    std::vector<uint8_t> seen(8, 0);
    std::thread worker([&] {
        ASSERT_TRUE((*shared)->makeCurrent());
        glBindTexture(GL_TEXTURE_2D, GLuint(name));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, seen.data());
        (*shared)->releaseCurrent();
    });
    worker.join();
    EXPECT_EQ(seen[0], 10);
    EXPECT_EQ(seen[6], 60);
}
