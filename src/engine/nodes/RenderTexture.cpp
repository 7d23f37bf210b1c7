/*
 * Redirects node drawing into a texture by pushing a frame buffer onto the renderer's target stack
 * in begin and popping it in end. The texture and its sprite are made at init, but the frame
 * buffer waits for the first begin with an active renderer. Calls may nest, and m_beginDepth tells
 * visitNode whether a pass is already open.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/base/FileUtils.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/GLRenderer.h"

#include <cmath>

namespace engine {

RenderTextureRef RenderTexture::create(int width, int height, PixelFormat format, bool useContentScaleFactor)
{
    auto rt = std::make_shared<RenderTexture>();
    return rt->initWithSize(width, height, format, useContentScaleFactor) ? rt : nullptr;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat, bool useContentScaleFactor)
{
    const float scale = FileUtils::shared().contentScale();
    // At content scale 2, a width of 100 gives 200 pixels with the factor and 100 without. Both
    // limits are checked on the rounded pixel size.
    const int pw = useContentScaleFactor ? int(std::lround(width * scale)) : width;
    const int ph = useContentScaleFactor ? int(std::lround(height * scale)) : height;
    if (pw <= 0 || ph <= 0 || pw > Image::kMaxSide || ph > Image::kMaxSide) return false;
    m_texture = Texture::createEmpty(pw, ph, scale);
    m_sprite = Sprite::createWithTexture(m_texture);
    // GL fills textures bottom row first; the sprite turns it the right way up.
    m_sprite->setFlipY(true);
    m_sprite->setAnchorPoint(Vec2(0, 0));
    addChild(m_sprite);
    setContentSize(m_texture->contentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// Also replaces a frame buffer that is no longer valid; the new one is attached to the same
// texture.
bool RenderTexture::ensureFrameBuffer()
{
    if (!GLRenderer::active()) return false;
    if (m_frameBuffer && m_frameBuffer->valid()) return true;
    m_frameBuffer = FrameBuffer::create(m_texture);
    return m_frameBuffer != nullptr;
}

void RenderTexture::begin()
{
    ++m_beginDepth;
    if (!ensureFrameBuffer()) return;
    GLRenderer::active()->pushRenderTarget(m_frameBuffer->name(), pixelSize());
}

void RenderTexture::beginWithClear(const Color4F& color)
{
    begin();
    // Remembered even without a renderer, since readPixels then fills its image with this colour.
    m_lastClear = color;
    if (GLRenderer* r = GLRenderer::active(); r && m_frameBuffer) r->clearTarget(color);
}

void RenderTexture::end()
{
    // An end without a matching begin is ignored, so it can't pop someone else's target.
    if (m_beginDepth == 0) return;
    --m_beginDepth;
    if (GLRenderer* r = GLRenderer::active(); r && m_frameBuffer && m_frameBuffer->valid()) {
        r->popRenderTarget();
        glFlush();
    }
}

void RenderTexture::visitNode(Node& node)
{
    GLRenderer* r = GLRenderer::active();
    if (!r) return;
    // A lone call opens and closes its own pass; inside begin and end it joins the open one.
    // Neither case clears, so the node is drawn over what is already there.
    const bool wrap = m_beginDepth == 0;
    if (wrap) begin();
    node.visit(*r, Mat4::identity());
    if (wrap) end();
}

void RenderTexture::clear(const Color4F& color)
{
    beginWithClear(color);
    end();
}

Image RenderTexture::readPixels() const
{
    const Size px = pixelSize();
    const int w = int(px.width), h = int(px.height);
    if (!m_frameBuffer || !m_frameBuffer->valid()) {
        Image image(w, h);
        // Clamps before scaling, so out-of-range values can't wrap in a byte: 0.5 gives 128 and
        // 1.7 gives 255.
        auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        const Color4B c{channel(m_lastClear.r), channel(m_lastClear.g), channel(m_lastClear.b), channel(m_lastClear.a)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixelAt(x, y, c);
        return image;
    }
    Image image(w, h);
    // Waits for the drawing commands to finish; the texture binding changed below is put back
    // after the read.
    glFinish();
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, m_texture->m_glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    // GL returns the bottom row first, while the image promises the top row first.
    image.flipVertically();
    return image;
}

} // namespace engine
