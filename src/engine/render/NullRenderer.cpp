/*
 * Counts every draw and, while recording is on, keeps a copy of its quads; a new frame drops the
 * recorded draws but not the totals.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame(const Color4F& clear)
{
    ++m_framesBegun;
    m_clear = clear;
    m_calls.clear();
}

void NullRenderer::drawQuads(const Mat4& modelView, const Texture* texture, const Quad* quads, std::size_t count,
                             BlendFunc blend)
{
    ++m_totalCalls;
    m_totalQuads += count;
    if (m_recording) m_calls.push_back(DrawCall{modelView, texture, std::vector<Quad>(quads, quads + count), blend});
}

} // namespace engine
