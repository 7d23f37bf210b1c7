/*
 * Collects quads in memory and sends them to GL in as few draw calls as their order allows.
 * drawQuads transforms the corners and appends them to the batch, with a command for each run of
 * equal texture and blend; flush uploads the batch and draws the commands. Whatever changes GL
 * state that queued quads depend on, such as projection, scissor or target, flushes first. A stack
 * of targets holds the window at the bottom and render textures above, each with its own
 * projection and scissors. Generation numbers tie GL names to the renderer alive when they were
 * made.
 */
#include "engine/render/GLRenderer.h"

#include "engine/render/GLHeaders.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

namespace engine {

namespace {

constexpr float kRenderTargetDepth = 1024.0f;   // z range of an orthographic render target

// Zero means that no renderer exists. GL may reuse the same names in a later context, so a name
// counts only together with the generation it was made in.
std::atomic<uint64_t> g_generation{0};
GLRenderer* g_active = nullptr;
uint64_t g_nextGeneration = 1;

// Names freed from any thread, deleted by the renderer with its context current.
struct Released {
    std::mutex mutex;
    std::vector<std::pair<uint32_t, uint64_t>> textures;
    std::vector<std::pair<uint32_t, uint64_t>> framebuffers;
};
Released& released()
{
    // Never destroyed: textures held by other statics die after it at exit.
    static Released* r = new Released;
    return *r;
}

// Puts the origin at the bottom left: with w = 480, x = 0 gives -1 and x = 480 gives 2 / 480 * 480
// - 1 = 1. A z from -depth to depth stays within the clip range.
Mat4 orthographic(float w, float h, float depth)
{
    Mat4 r;
    r.at(0, 0) = 2 / w;
    r.at(1, 1) = 2 / h;
    r.at(2, 2) = -1 / depth;
    r.at(0, 3) = -1;
    r.at(1, 3) = -1;
    return r;
}

Rect intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet give size zero, not a negative one: 0 to 10 and 20 to 30 give x0
    // = 20, x1 = 10 and width 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

} // namespace

uint64_t GLRenderer::currentGeneration() { return g_generation.load(); }

GLRenderer* GLRenderer::active() { return g_active; }

void GLRenderer::releaseTextureLater(uint32_t name, uint64_t generation)
{
    // A name from a renderer that has gone is dropped, since the current context may use the same
    // number for something else.
    if (generation == 0 || generation != g_generation.load()) return;
    auto& r = released();
    std::lock_guard lock(r.mutex);
    r.textures.emplace_back(name, generation);
}

void GLRenderer::releaseFramebufferLater(uint32_t name, uint64_t generation)
{
    if (generation == 0 || generation != g_generation.load()) return;
    auto& r = released();
    std::lock_guard lock(r.mutex);
    r.framebuffers.emplace_back(name, generation);
}

GLRenderer::GLRenderer(Size pixelSize, float contentScale)
    : m_pixelSize(pixelSize), m_contentScale(contentScale > 0 ? contentScale : 1.0f),
      m_viewport(0, 0, pixelSize.width, pixelSize.height), m_framebufferSize(pixelSize)
{
    // Needs the GL context current. From here on, names made under an earlier generation no longer
    // match and textures holding them are uploaded again when drawn.
    g_generation = g_nextGeneration++;
    g_active = this;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // Multiplies the texel by the vertex colour, which is how colour and opacity tint a picture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

GLRenderer::~GLRenderer()
{
    if (m_vertexBuffer) {
        glDeleteBuffers(1, &m_vertexBuffer);
        glDeleteBuffers(1, &m_indexBuffer);
    }
    // Must come before the generation is zeroed: the drain deletes only names of the current
    // generation, so afterwards it would discard the queue without freeing anything in GL.
    drainReleased();
    g_generation = 0;
    if (g_active == this) g_active = nullptr;
}

void GLRenderer::setPixelSize(Size pixels)
{
    // A frame already begun keeps the sizes copied into its target; beginFrame picks up the new
    // one.
    m_pixelSize = pixels;
}

void GLRenderer::setViewport(const Rect& viewportPixels, Size framebufferPixels)
{
    m_viewport = viewportPixels;
    m_framebufferSize = framebufferPixels;
}

void GLRenderer::drainReleased()
{
    std::vector<std::pair<uint32_t, uint64_t>> textures, framebuffers;
    {
        auto& r = released();
        std::lock_guard lock(r.mutex);
        // Swapped out under the lock and deleted after it, so threads releasing names do not wait
        // for GL.
        textures.swap(r.textures);
        framebuffers.swap(r.framebuffers);
    }
    const uint64_t g = g_generation.load();
    for (auto [name, generation] : framebuffers)
        if (generation == g) {
            GLuint n = name;
            glDeleteFramebuffers(1, &n);
        }
    for (auto [name, generation] : textures)
        if (generation == g) {
            GLuint n = name;
            glDeleteTextures(1, &n);
        }
}

void GLRenderer::beginFrame(const Color4F& clear)
{
    drainReleased();
    m_stats = {};
    // Quads still queued from before are dropped, not drawn, and targets left on the stack are
    // forgotten.
    m_batch.clear();
    m_commands.clear();
    m_targets.clear();
    Target t;
    t.fbo = m_targetFramebuffer;
    t.viewport = m_viewport;
    // With 960 pixels at content scale 2 the target is 480 points wide; a viewport 1440 wide then
    // gives 2 * 1440 / 960 = 3 pixels per point, and 480 * 3 = 1440 fills it.
    t.pointSize = Size(m_pixelSize.width / m_contentScale, m_pixelSize.height / m_contentScale);
    // Window points to target pixels, letterbox scale included.
    t.pixelsPerPoint = m_contentScale * (m_pixelSize.width > 0 ? m_viewport.size.width / m_pixelSize.width : 1);
    t.projection = m_projection;
    m_targets.push_back(t);

    glBindFramebuffer(GL_FRAMEBUFFER, m_targetFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    const bool letterboxed = m_viewport.origin.x != 0 || m_viewport.origin.y != 0 ||
                             m_viewport.size.width != m_framebufferSize.width ||
                             m_viewport.size.height != m_framebufferSize.height;
    // glClear ignores the viewport but obeys the scissor. The whole framebuffer is first cleared
    // to black for the bars, then the scissor keeps the clear colour inside the picture.
    if (letterboxed) {
        glViewport(0, 0, GLsizei(m_framebufferSize.width), GLsizei(m_framebufferSize.height));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(m_viewport.origin.x), GLint(m_viewport.origin.y), GLsizei(m_viewport.size.width),
                  GLsizei(m_viewport.size.height));
    }
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    applyTarget(top());
}

void GLRenderer::endFrame()
{
    flush();
    glFlush();
}

void GLRenderer::applyTarget(const Target& t)
{
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(GLint(t.viewport.origin.x), GLint(t.viewport.origin.y), GLsizei(t.viewport.size.width),
               GLsizei(t.viewport.size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(t.projection.m.data());
    glMatrixMode(GL_MODELVIEW);
    // The modelview stays identity because drawQuads has already applied each node's matrix.
    glLoadIdentity();
    applyScissor(t);
}

void GLRenderer::applyScissor(const Target& t)
{
    if (t.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = t.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    // Edges are rounded, not the size, so neighbouring rectangles meet without a gap: 10.4 to 20.6
    // becomes 10 to 21, width 11.
    const float x0 = std::round(r.minX()), y0 = std::round(r.minY());
    const float x1 = std::round(r.maxX()), y1 = std::round(r.maxY());
    glScissor(GLint(x0), GLint(y0), GLsizei(std::max(0.0f, x1 - x0)), GLsizei(std::max(0.0f, y1 - y0)));
}

void GLRenderer::setProjection(const Mat4& projection)
{
    flush();
    // Only a change made on the window's target is kept for later frames; one made on a render
    // target ends when that target is popped.
    if (m_targets.size() <= 1) m_projection = projection;
    if (m_targets.empty()) return;   // applied at the next beginFrame
    top().projection = projection;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m.data());
    glMatrixMode(GL_MODELVIEW);
}

// Corners are transformed here and not by GL, so quads under different matrices can share one draw
// call. The quads are copied, so the caller may change them afterwards.
void GLRenderer::drawQuads(const Mat4& modelView, const Texture* texture, const Quad* quads, std::size_t count,
                           BlendFunc blend)
{
    if (!quads || count == 0) return;
    uint32_t name = 0;
    if (texture) {
        // Uploading binds textures and may change pixels quads already
        // queued would show: send the queue first.
        const bool needsUpload = texture->m_dirty || texture->m_glName == 0 ||
                                 texture->m_glGeneration != g_generation.load() || texture->m_filterDirty;
        if (needsUpload) flush();
        name = texture->prepareForDraw();
    }
    const std::size_t firstQuad = m_batch.size() / 4;
    // Only the last command can be extended, because blending depends on the drawing order:
    // textures 5, 5, 7, 5 make three commands, not two.
    if (m_commands.empty() || m_commands.back().texture != name || !(m_commands.back().blend == blend))
        m_commands.push_back(Command{firstQuad, 0, name, blend});
    m_commands.back().quadCount += count;

    const auto& m = modelView.m;
    auto emit = [&](const Vertex& v) {
        const Vec3& p = v.position;
        m_batch.push_back(BatchVertex{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                                      m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
                                      m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15],
                                      v.color.r, v.color.g, v.color.b, v.color.a,
                                      v.texCoord.x, v.texCoord.y});
    };
    // This corner order is what the index pattern in flush counts on.
    for (std::size_t i = 0; i < count; ++i) {
        emit(quads[i].bl);
        emit(quads[i].br);
        emit(quads[i].tl);
        emit(quads[i].tr);
    }
    m_stats.quads += count;
}

void GLRenderer::flush()
{
    if (m_commands.empty()) return;
    const std::size_t quadCount = m_batch.size() / 4;
    if (!m_vertexBuffer) {
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
    }
    if (m_indexCapacity < quadCount) {
        // Indices never change: bl, br, tl and tl, br, tr for every quad.
        m_indexCapacity = std::max<std::size_t>(quadCount, 2 * m_indexCapacity);
        std::vector<uint32_t> indices(m_indexCapacity * 6);
        for (std::size_t q = 0; q < m_indexCapacity; ++q) {
            // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6 and 6, 5, 7.
            const uint32_t b = uint32_t(q * 4);
            uint32_t* i = &indices[q * 6];
            i[0] = b; i[1] = b + 1; i[2] = b + 2; i[3] = b + 2; i[4] = b + 1; i[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    // One upload for everything queued; every draw then reads from it.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Gives the buffer new storage each time, so the driver need not wait for draws still reading
    // the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_batch.size() * sizeof(BatchVertex)), m_batch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(4, GL_FLOAT, sizeof(BatchVertex), offset(offsetof(BatchVertex, x)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), offset(offsetof(BatchVertex, r)));
    glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), offset(offsetof(BatchVertex, u)));
    glEnable(GL_BLEND);
    // Matches no command's texture, so the first one sets the texture state even when it is
    // untextured with name 0.
    uint32_t boundTexture = ~0u;
    BlendFunc boundBlend{0, 0};
    for (const Command& c : m_commands) {
        if (c.texture != boundTexture) {
            if (c.texture) {
                glEnable(GL_TEXTURE_2D);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glBindTexture(GL_TEXTURE_2D, c.texture);
            } else {
                glDisable(GL_TEXTURE_2D);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
            boundTexture = c.texture;
        }
        if (!(c.blend == boundBlend)) {
            glBlendFunc(c.blend.src, c.blend.dst);
            boundBlend = c.blend;
        }
        // For firstQuad 3 and quadCount 2 this covers vertices 12 to 19 and reads 12 indices from
        // index 18, byte 72.
        glDrawRangeElements(GL_TRIANGLES, GLuint(c.firstQuad * 4), GLuint((c.firstQuad + c.quadCount) * 4 - 1),
                            GLsizei(c.quadCount * 6), GL_UNSIGNED_INT, offset(c.firstQuad * 6 * sizeof(uint32_t)));
        ++m_stats.drawCalls;
    }
    // While a buffer is bound, GL takes client array pointers as offsets into it, so neither is
    // left bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_batch.clear();
    m_commands.clear();
}

void GLRenderer::pushScissor(const Rect& windowPoints)
{
    if (m_targets.empty()) return;
    // Quads queued so far belong to the old clip and must be drawn under it.
    flush();
    Target& t = top();
    const float s = t.pixelsPerPoint;
    Rect pixels(t.viewport.origin.x + windowPoints.origin.x * s, t.viewport.origin.y + windowPoints.origin.y * s,
                windowPoints.size.width * s, windowPoints.size.height * s);
    // A nested clip can only narrow the one around it. The stored rectangle is already the
    // intersection, so applyScissor needs just the last entry.
    if (!t.scissors.empty()) pixels = intersect(pixels, t.scissors.back());
    t.scissors.push_back(pixels);
    applyScissor(t);
}

void GLRenderer::popScissor()
{
    // Mirrors pushScissor, which ignores calls made before there is a target.
    if (m_targets.empty() || top().scissors.empty()) return;
    flush();
    top().scissors.pop_back();
    applyScissor(top());
}

void GLRenderer::pushRenderTarget(uint32_t fbo, Size pixels)
{
    flush();
    if (m_targets.empty()) {
        // Outside a frame: come back to the window's target afterwards.
        Target base;
        base.fbo = m_targetFramebuffer;
        base.viewport = m_viewport;
        base.pixelsPerPoint = m_contentScale;
        base.projection = m_projection;
        m_targets.push_back(base);
    }
    Target t;
    t.fbo = fbo;
    t.viewport = Rect(0, 0, pixels.width, pixels.height);
    t.pixelsPerPoint = m_contentScale;
    t.pointSize = Size(pixels.width / m_contentScale, pixels.height / m_contentScale);
    // Drawing into the target is in points from its bottom left corner: 512 pixels at content
    // scale 2 span 256 points. It starts with no scissors, and those of the target below return
    // when it is popped.
    t.projection = orthographic(t.pointSize.width, t.pointSize.height, kRenderTargetDepth);
    m_targets.push_back(t);
    applyTarget(top());
}

void GLRenderer::popRenderTarget()
{
    // The bottom target is never popped, so there is something to go back to.
    if (m_targets.size() < 2) return;
    flush();
    m_targets.pop_back();
    applyTarget(top());
}

void GLRenderer::clearTarget(const Color4F& color)
{
    // Queued quads came before the clear, so they are drawn first; otherwise they would appear on
    // top of it.
    flush();
    // The scissor would limit the clear to the clip, so it is lifted and then set again from the
    // stack.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_targets.empty()) applyScissor(top());
}

Image GLRenderer::readPixels()
{
    flush();
    // Reads the viewport only, so the bars of a letterboxed window are left out.
    const Rect vp = m_targets.empty() ? m_viewport : top().viewport;
    const int w = int(vp.size.width), h = int(vp.size.height);
    Image image(w, h);
    if (w <= 0 || h <= 0) return image;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(GLint(vp.origin.x), GLint(vp.origin.y), w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    // GL's rows run bottom-up.
    image.flipVertically();
    return image;
}

} // namespace engine
