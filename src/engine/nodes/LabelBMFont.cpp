/*
 * Shows a string in a bitmap font by turning the font's layout into textured quads, kept in one
 * list per page texture. Changes to text, width or alignment rebuild the quads at once, while the
 * tint is written into them only when drawing, so colour and opacity need no new layout. The font
 * is shared; the layout and quads belong to the label.
 */
#include "engine/nodes/LabelBMFont.h"

#include "engine/base/EngineLog.h"

#include <nlohmann/json.hpp>

namespace engine {

LabelBMFontRef LabelBMFont::create(const std::string& text, const std::string& fntFile)
{
    return create(text, fntFile, 0, TextAlignment::Left);
}

LabelBMFontRef LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                   TextAlignment alignment)
{
    auto label = std::make_shared<LabelBMFont>();
    return label->initWithString(text, fntFile, width, alignment) ? label : nullptr;
}

LabelBMFontRef LabelBMFont::createWithFont(const std::string& text, BMFontRef font, float width,
                                           TextAlignment alignment)
{
    auto label = std::make_shared<LabelBMFont>();
    return label->initWithFont(text, std::move(font), width, alignment) ? label : nullptr;
}

LabelBMFont::LabelBMFont()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment)
{
    auto font = BMFont::load(fntFile);
    if (!font) {
        log("label: " + font.error());
        return false;
    }
    // Stored only once the font has loaded; a label made directly from a font leaves the name
    // empty.
    m_fntFile = fntFile;
    return initWithFont(text, *font, width, alignment);
}

bool LabelBMFont::initWithFont(const std::string& text, BMFontRef font, float width, TextAlignment alignment)
{
    // A null font is refused before any member changes.
    if (!font) return false;
    m_font = std::move(font);
    m_text = text;
    m_width = width;
    m_alignment = alignment;
    // The fields are set directly rather than through the setters, so the text is laid out once
    // and not three times.
    relayout();
    return true;
}

void LabelBMFont::setString(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void LabelBMFont::setWidth(float width)
{
    m_width = width;
    relayout();
}

void LabelBMFont::setAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    relayout();
}

void LabelBMFont::relayout()
{
    // The old quads go first, as the loop below only appends.
    m_quadsByPage.clear();
    if (!m_font) return;
    m_layout = m_font->layout(m_text, m_width, m_alignment);
    for (const auto& g : m_layout.glyphs) {
        TextureRef page = m_font->pageTexture(g.page);
        // A glyph whose page has no texture is not drawn, but it still counts in the layout's
        // size.
        if (!page) continue;
        const float w = float(page->pixelsWide()), h = float(page->pixelsHigh());
        // Page pixels become fractions of the texture: a glyph at x 64, 32 wide, on a 256 pixel
        // page spans 0.25 to 0.375.
        const float left = g.textureRect.minX() / w, right = g.textureRect.maxX() / w;
        const float top = g.textureRect.minY() / h, bottom = g.textureRect.maxY() / h;
        const Rect& r = g.quad;
        Quad q;
        // Page rows count downwards and label points upwards, so the lower corners take the larger
        // texture coordinate.
        q.bl = {Vec3(r.minX(), r.minY(), 0), {}, Vec2(left, bottom)};
        q.br = {Vec3(r.maxX(), r.minY(), 0), {}, Vec2(right, bottom)};
        q.tl = {Vec3(r.minX(), r.maxY(), 0), {}, Vec2(left, top)};
        q.tr = {Vec3(r.maxX(), r.maxY(), 0), {}, Vec2(right, top)};
        m_quadsByPage[g.page].push_back(q);
    }
    setContentSize(m_layout.size);
}

void LabelBMFont::draw(Renderer& renderer, const Mat4& modelView)
{
    if (m_quadsByPage.empty()) return;
    const uint8_t opacity = displayedOpacity();
    const Color3B c = displayedColor();
    // The colour is multiplied by the opacity to suit the default premultiplied blend: a channel
    // of 200 at opacity 128 becomes 100.
    const Color4B vc{uint8_t(c.r * opacity / 255), uint8_t(c.g * opacity / 255), uint8_t(c.b * opacity / 255),
                     opacity};
    // One draw call per page, in order of page id, because a call takes a single texture.
    for (auto& [page, quads] : m_quadsByPage) {
        for (Quad& q : quads) q.bl.color = q.br.color = q.tl.color = q.tr.color = vc;
        TextureRef texture = m_font->pageTexture(page);
        renderer.drawQuads(modelView, texture.get(), quads.data(), quads.size(), m_blend);
    }
}

void LabelBMFont::dumpState(nlohmann::json& state) const
{
    if (m_font) {
        // The configuration holds page pixels; dividing by the content scale gives points, so size
        // 64 at scale 2 reads 32.
        state["fontSize"] = m_font->configuration().fontSize / m_font->contentScale();
        state["face"] = m_font->configuration().face;
    }
    const Color3B c = displayedColor();
    state["color"] = {c.r, c.g, c.b};
    // Wrapped text leaves the ends of its shorter lines empty: each line's box
    // in label points, first line on top, so what is behind the text is told
    // from the text itself.
    const auto& widths = m_layout.lineWidths;
    // A single line fills the content box by itself, so boxes are written only from two lines on.
    if (widths.size() < 2 || !m_font) return;
    const float lineHeight = m_font->lineHeight();
    const float widest = m_layout.size.width;
    const float share = m_alignment == TextAlignment::Center ? 0.5f : m_alignment == TextAlignment::Right ? 1.0f : 0.0f;
    nlohmann::json lines = nlohmann::json::array();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // The slack of a line is shared out by alignment: 60 wide in 100, centred, starts at 20.
        // With two lines of height 20, the first runs from 40 down to 20.
        const float left = (widest - widths[i]) * share, top = m_layout.size.height - float(i) * lineHeight;
        lines.push_back({left, top - lineHeight, left + widths[i], top});
    }
    state["lines"] = lines;
}

} // namespace engine
