/*
 * Builds an offscreen GL context, then a renderer, then a framebuffer the renderer is pointed at,
 * so that reading pixels returns what was last drawn there. A failure at any step returns an
 * error, and the half-built view frees what it already holds.
 */
#include "engine/render/HeadlessView.h"

namespace engine {

Result<std::unique_ptr<HeadlessView>> HeadlessView::create(Size pixelSize, float contentScale)
{
    using R = Result<std::unique_ptr<HeadlessView>>;
    if (pixelSize.width < 1 || pixelSize.height < 1) return R::fail("empty headless view");
    auto context = GLContext::createHeadless();
    if (!context) return R::fail(context.error());
    std::unique_ptr<HeadlessView> view(new HeadlessView);
    view->m_context = std::move(*context);
    // GLRenderer needs a current GL context when constructed, so this cannot come before the
    // context.
    view->m_renderer = std::make_unique<GLRenderer>(pixelSize, contentScale);
    view->m_frameBuffer =
        FrameBuffer::create(Texture::createEmpty(int(pixelSize.width), int(pixelSize.height), contentScale));
    if (!view->m_frameBuffer) return R::fail("offscreen framebuffer incomplete");
    view->m_renderer->setTargetFramebuffer(view->m_frameBuffer->name());
    return R::ok(std::move(view));
}

HeadlessView::~HeadlessView()
{
    // GL objects go while their context still exists.
    m_frameBuffer.reset();
    m_renderer.reset();
    m_context.reset();
}

Image HeadlessView::readPixels()
{
    return m_renderer->readPixels();
}

Result<bool> HeadlessView::writeScreenshot(const std::string& path)
{
    return readPixels().writePng(path, PngAlpha::ForceOpaque, 1);
}

} // namespace engine
