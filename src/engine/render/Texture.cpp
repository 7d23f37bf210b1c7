/*
 * Holds a picture's pixels on the CPU and moves them to a GL texture when it is first drawn. The
 * factories and setters only store state and set dirty flags; prepareForDraw does the GL work
 * those flags ask for. A GL name counts only together with the context generation it was made
 * under.
 */
#include "engine/render/Texture.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/GLHeaders.h"

namespace engine {

TextureRef Texture::create(Image image, float contentScale)
{
    TextureRef t(new Texture);
    t->m_pixelsWide = image.width();
    t->m_pixelsHigh = image.height();
    // Zero, negative and NaN scales fall back to 1, because contentSize divides by this value.
    t->m_contentScale = contentScale > 0 ? contentScale : 1.0f;
    image.premultiplyAlpha();
    t->m_opacity = OpacityMap(image);
    t->m_pixels.emplace(std::move(image));
    return t;
}

TextureRef Texture::createMutable(Image image, float contentScale)
{
    TextureRef t = create(std::move(image), contentScale);
    // Set before any draw can happen, since prepareForDraw discards the pixels of textures without
    // this flag.
    t->m_mutable = true;
    t->m_opacity = OpacityMap();
    return t;
}

TextureRef Texture::createEmpty(int pixelsWide, int pixelsHigh, float contentScale)
{
    TextureRef t(new Texture);
    t->m_pixelsWide = pixelsWide;
    t->m_pixelsHigh = pixelsHigh;
    t->m_contentScale = contentScale > 0 ? contentScale : 1.0f;
    return t;
}

Texture::~Texture()
{
    // A zero name means nothing was made on the GPU. Otherwise the renderer gets the name with its
    // generation and releases it later, so no GL call is made here.
    if (m_glName) GLRenderer::releaseTextureLater(m_glName, m_glGeneration);
}

Size Texture::contentSize() const
{
    // 1024 pixels at scale 2 are 512 points.
    return Size(m_pixelsWide / m_contentScale, m_pixelsHigh / m_contentScale);
}

void Texture::setFilter(TextureFilter f)
{
    if (f == m_filter) return;
    m_filter = f;
    m_filterDirty = true;
}

Color4B Texture::pixelAt(int x, int y) const
{
    if (!m_mutable || !m_pixels) return Color4B{0, 0, 0, 0};
    return m_pixels->pixelAt(x, y);
}

void Texture::setPixelAt(int x, int y, Color4B c)
{
    if (!m_mutable || !m_pixels) return;
    // Changes the CPU copy only. Call apply after a batch of writes, and the next draw uploads
    // them all at once.
    m_pixels->setPixelAt(x, y, c);
}

const Image* Texture::image() const
{
    return m_mutable && m_pixels ? &*m_pixels : nullptr;
}

Image* Texture::mutableImage()
{
    // The texture owns the image, so the pointer must not outlive it; writes through it need apply
    // as well.
    return m_mutable && m_pixels ? &*m_pixels : nullptr;
}

uint32_t Texture::prepareForDraw() const
{
    const uint64_t generation = GLRenderer::currentGeneration();
    if (m_glName && m_glGeneration != generation) {
        // Made under a context that is gone: its name died with it.
        m_glName = 0;
        m_dirty = true;
    }
    if (!m_glName) {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_glName = name;
        m_glGeneration = generation;
        m_dirty = true;
        // Filter and wrap modes belong to the GL texture object, so a new name needs them set
        // again.
        m_filterDirty = true;
    }
    // Comes before the parameter and upload calls, which act on the bound texture. It stays bound
    // on return.
    glBindTexture(GL_TEXTURE_2D, m_glName);
    if (m_filterDirty) {
        const GLint f = m_filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_filterDirty = false;
    }
    if (m_dirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Null data reserves storage with undefined contents, which is how createEmpty textures
        // start.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_pixelsWide, m_pixelsHigh, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, m_pixels ? m_pixels->data() : nullptr);
        m_dirty = false;
        // Only mutable textures need their pixels after the upload.
        if (!m_mutable) m_pixels.reset();
    }
    return m_glName;
}

} // namespace engine
