/*
 * Attaches a texture to a new GL framebuffer and ties its name to the current renderer's
 * generation, so that a name from an earlier context is neither taken as valid nor deleted.
 */
#include "engine/render/FrameBuffer.h"

#include "engine/render/GLHeaders.h"
#include "engine/render/GLRenderer.h"

namespace engine {

std::unique_ptr<FrameBuffer> FrameBuffer::create(TextureRef colour)
{
    if (!colour || GLRenderer::currentGeneration() == 0) return nullptr;
    std::unique_ptr<FrameBuffer> fb(new FrameBuffer);
    fb->m_texture = std::move(colour);
    const GLuint textureName = fb->m_texture->prepareForDraw();
    GLint previous = 0;
    // The caller's binding is put back after the check, so creating one between draws does not
    // redirect them.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    fb->m_name = name;
    fb->m_generation = GLRenderer::currentGeneration();
    // The name and generation are already stored, so on failure the destructor queues the
    // framebuffer for deletion.
    if (status != GL_FRAMEBUFFER_COMPLETE) return nullptr;
    return fb;
}

FrameBuffer::~FrameBuffer()
{
    if (m_name) GLRenderer::releaseFramebufferLater(m_name, m_generation);
}

bool FrameBuffer::valid() const
{
    return m_name != 0 && m_generation == GLRenderer::currentGeneration();
}

} // namespace engine
