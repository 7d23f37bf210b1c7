/*
 * Turns a texture rectangle in points into one textured quad. The init methods lead to
 * setTextureRect, which stores the rectangle, sets the content size and refills the quad's texture
 * coordinates and positions; flips and new textures or frames rerun all or part of that work. For
 * a trimmed frame the content size is that of the untrimmed picture and the quad covers just a
 * part of it. Vertex colours are set at draw time, and dumpState works back from the finished
 * quad.
 */
#include "engine/nodes/Sprite.h"

#include "engine/base/EngineLog.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

const Vec2 kCentre{0.5f, 0.5f};

// Builds the sprite first and runs the given init on it, so a failed init gives the caller null
// instead of a half-made sprite.
template <class F>
SpriteRef made(F init)
{
    auto s = std::make_shared<Sprite>();
    return init(*s) ? s : nullptr;
}

} // namespace

SpriteRef Sprite::create() { return std::make_shared<Sprite>(); }

SpriteRef Sprite::create(const std::string& file)
{
    return made([&](Sprite& s) { return s.initWithFile(file); });
}

SpriteRef Sprite::create(const std::string& file, Rect rect)
{
    return made([&](Sprite& s) { return s.initWithFile(file, rect); });
}

SpriteRef Sprite::createWithTexture(TextureRef texture)
{
    return made([&](Sprite& s) { return s.initWithTexture(std::move(texture)); });
}

SpriteRef Sprite::createWithTexture(TextureRef texture, Rect rect)
{
    return made([&](Sprite& s) { return s.initWithTexture(std::move(texture), rect); });
}

SpriteRef Sprite::createWithSpriteFrame(SpriteFrameRef frame)
{
    return made([&](Sprite& s) { return s.initWithSpriteFrame(std::move(frame)); });
}

SpriteRef Sprite::createWithSpriteFrameName(const std::string& name)
{
    return made([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

Sprite::Sprite()
{
    setAnchorPoint(kCentre);
    for (Vertex* v : {&m_quad.bl, &m_quad.br, &m_quad.tl, &m_quad.tr}) v->color = Color4B{255, 255, 255, 255};
}

bool Sprite::initWithFile(const std::string& file)
{
    TextureRef t = TextureCache::shared().addImage(file);
    if (!t) return false;
    initWithTexture(t);
    m_pictureName = file;
    return true;
}

bool Sprite::initWithFile(const std::string& file, Rect rect)
{
    TextureRef t = TextureCache::shared().addImage(file);
    if (!t) return false;
    initWithTexture(t, rect);
    m_pictureName = file;
    return true;
}

bool Sprite::initWithTexture(TextureRef texture)
{
    if (!texture) return false;
    const Size s = texture->contentSize();
    return initWithTexture(std::move(texture), Rect(0, 0, s.width, s.height));
}

bool Sprite::initWithTexture(TextureRef texture, Rect rect, bool rotated)
{
    if (!texture) return false;
    m_texture = std::move(texture);
    // Flips and offset are cleared before setTextureRect, because it computes the quad from them.
    // A plain rectangle has no trimmed border, so its own size serves as the untrimmed size.
    m_flipX = m_flipY = false;
    m_unflippedOffset = Vec2();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrameRef frame)
{
    if (!frame || !frame->texture()) return false;
    // The reset belongs here and not in setDisplayFrame, which keeps the flips, so a mirrored
    // sprite stays mirrored when its frame is swapped.
    m_flipX = m_flipY = false;
    setDisplayFrame(std::move(frame));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    SpriteFrameRef frame = SpriteFrameCache::shared().spriteFrameByName(name);
    if (!frame) {
        log("sprite: no sprite frame named " + name);
        return false;
    }
    initWithSpriteFrame(frame);
    m_pictureName = name;
    return true;
}

void Sprite::setTexture(TextureRef texture)
{
    const bool first = !m_texture;
    m_texture = std::move(texture);
    // A first texture on a sprite with an empty rectangle is shown whole. Otherwise the rectangle
    // stays, and just the coordinates are recomputed, as they are fractions of the new texture's
    // size.
    if (first && m_texture && m_rect.size.width == 0 && m_rect.size.height == 0) {
        const Size s = m_texture->contentSize();
        setTextureRect(Rect(0, 0, s.width, s.height));
    } else {
        updateTextureCoords(m_rect);
    }
}

void Sprite::setTextureRect(Rect rect)
{
    setTextureRect(rect, false, rect.size);
}

// The rectangle's size is the size as shown, even when rotated: a rotated 40 x 30 rectangle takes
// up 30 x 40 in the texture. The content size must be set before updatePositions, which centres
// the quad in it. updateTextureCoords is virtual, so a subclass can supply its own coordinates
// here.
void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize)
{
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateTextureCoords(rect);
    updatePositions();
}

// The offset runs from the centre of the untrimmed picture to the centre of the trimmed one, so a
// flip negates it. With content 100 wide, a rectangle 60 wide and offset 5, the quad spans x 25 to
// 85; flipped, it spans 15 to 75, the mirror image about 50.
void Sprite::updatePositions()
{
    const Size content = getContentSize();
    Vec2 offset = m_unflippedOffset;
    if (m_flipX) offset.x = -offset.x;
    if (m_flipY) offset.y = -offset.y;
    m_offsetPosition = Vec2(offset.x + (content.width - m_rect.size.width) / 2,
                            offset.y + (content.height - m_rect.size.height) / 2);
    const float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
    const float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
    m_quad.bl.position = Vec3(x1, y1, 0);
    m_quad.br.position = Vec3(x2, y1, 0);
    m_quad.tl.position = Vec3(x1, y2, 0);
    m_quad.tr.position = Vec3(x2, y2, 0);
}

void Sprite::updateTextureCoords(Rect rect)
{
    if (!m_texture) return;
    const float scale = m_texture->contentScale();
    const float w = float(m_texture->pixelsWide()), h = float(m_texture->pixelsHigh());
    if (w <= 0 || h <= 0) return;
    const Rect px(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
    if (m_rectRotated) {
        // Stored a quarter turn clockwise: the shown bottom edge runs down the
        // stored rectangle's left column.
        float left = px.origin.x / w, right = (px.origin.x + px.size.height) / w;
        float top = px.origin.y / h, bottom = (px.origin.y + px.size.width) / h;
        // The shown x axis runs along the stored y axis here, so a horizontal flip swaps top and
        // bottom, and a vertical one swaps left and right.
        if (m_flipX) std::swap(top, bottom);
        if (m_flipY) std::swap(left, right);
        m_quad.bl.texCoord = Vec2(left, top);
        m_quad.br.texCoord = Vec2(left, bottom);
        m_quad.tl.texCoord = Vec2(right, top);
        m_quad.tr.texCoord = Vec2(right, bottom);
    } else {
        float left = px.origin.x / w, right = (px.origin.x + px.size.width) / w;
        float top = px.origin.y / h, bottom = (px.origin.y + px.size.height) / h;
        if (m_flipX) std::swap(left, right);
        if (m_flipY) std::swap(top, bottom);
        m_quad.bl.texCoord = Vec2(left, bottom);
        m_quad.br.texCoord = Vec2(right, bottom);
        m_quad.tl.texCoord = Vec2(left, top);
        m_quad.tr.texCoord = Vec2(right, top);
    }
}

// Offset and texture go in before setTextureRect, which reads both. A null frame leaves the sprite
// as it was.
void Sprite::setDisplayFrame(SpriteFrameRef frame)
{
    if (!frame) return;
    m_unflippedOffset = frame->offset();
    m_texture = frame->texture();
    setTextureRect(frame->rect(), frame->rotated(), frame->originalSize());
}

// Builds a new frame from the current state, turning points back into pixels: at scale 2, a width
// of 50 becomes 100. Flips are not part of the frame.
SpriteFrameRef Sprite::displayFrame() const
{
    if (!m_texture) return nullptr;
    const float s = m_texture->contentScale();
    const Rect px(m_rect.origin.x * s, m_rect.origin.y * s, m_rect.size.width * s, m_rect.size.height * s);
    const Size c = getContentSize();
    return SpriteFrame::createWithPixels(m_texture, px, m_rectRotated, m_unflippedOffset * s,
                                         Size(c.width * s, c.height * s));
}

// Compares the frame's values, not its pointer, so a frame rebuilt by displayFrame can match too.
bool Sprite::isFrameDisplayed(const SpriteFrameRef& frame) const
{
    return frame && frame->texture() == m_texture && frame->rect() == m_rect &&
           frame->rotated() == m_rectRotated && frame->offset() == m_unflippedOffset;
}

void Sprite::setFlipX(bool flip)
{
    if (flip == m_flipX) return;
    m_flipX = flip;
    // Both halves are needed: the coordinates mirror the picture inside the quad, and the
    // positions move a trimmed quad to the other side of the content box.
    updateTextureCoords(m_rect);
    updatePositions();
}

void Sprite::setFlipY(bool flip)
{
    if (flip == m_flipY) return;
    m_flipY = flip;
    updateTextureCoords(m_rect);
    updatePositions();
}

void Sprite::draw(Renderer& renderer, const Mat4& modelView)
{
    if (!m_texture) return;
    // Read at each draw because a cascading parent can change them without telling this sprite.
    // The integer division below rounds down: colour 200 at opacity 128 gives 100.
    const uint8_t opacity = displayedOpacity();
    const Color3B c = displayedColor();
    // Premultiplied textures want premultiplied vertex colours too.
    const Color4B vc{uint8_t(c.r * opacity / 255), uint8_t(c.g * opacity / 255), uint8_t(c.b * opacity / 255),
                     opacity};
    m_quad.bl.color = m_quad.br.color = m_quad.tl.color = m_quad.tr.color = vc;
    renderer.drawQuads(modelView, m_texture.get(), &m_quad, 1, m_blend);
}

std::optional<std::string> Sprite::dumpFrame() const
{
    // The name is set by loading from a file or by frame name; a sprite made straight from a
    // texture has none and reports no frame.
    if (m_pictureName.empty()) return std::nullopt;
    return m_pictureName;
}

// Lays a square grid over the content box and marks a cell 1 when the quad covers it and the
// texture's opacity map reports its pixels opaque. Rows run from the bottom up, as y does in node
// space. The sprite's own opacity plays no part; that is dumped separately.
void Sprite::dumpState(nlohmann::json& state) const
{
    if (!m_texture || (m_blend != kBlendPremultiplied && m_blend != kBlendStraightAlpha)) return;
    const Size box = getContentSize();
    const Vec2 lo(m_quad.bl.position.x, m_quad.bl.position.y), hi(m_quad.tr.position.x, m_quad.tr.position.y);
    // An empty quad would make the divisions in pixel divide by zero.
    if (box.width <= 0 || box.height <= 0 || hi.x <= lo.x || hi.y <= lo.y) return;
    const float w = float(m_texture->pixelsWide()), h = float(m_texture->pixelsHigh());
    // A node point to its texture pixel, across the quad's corners.
    auto pixel = [&](float x, float y) {
        // s and t run from 0 to 1 across the quad and weight its four corners; at the centre each
        // counts for a quarter. Using the stored coordinates brings in flips, rotation and a
        // subclass's free corners without special cases.
        const float s = (x - lo.x) / (hi.x - lo.x), t = (y - lo.y) / (hi.y - lo.y);
        const Vec2 uv = m_quad.bl.texCoord * ((1 - s) * (1 - t)) + m_quad.br.texCoord * (s * (1 - t))
                        + m_quad.tl.texCoord * ((1 - s) * t) + m_quad.tr.texCoord * (s * t);
        return Vec2(uv.x * w, uv.y * h);
    };
    // Slack in points, so that rounding doesn't drop a cell whose edge lies on the quad's edge.
    constexpr float kEdge = 0.01f;
    nlohmann::json rows = nlohmann::json::array();
    bool any = false;
    for (int j = 0; j < kOpacityGrid; ++j) {
        std::string row;
        const float y0 = box.height * j / kOpacityGrid, y1 = box.height * (j + 1) / kOpacityGrid;
        for (int i = 0; i < kOpacityGrid; ++i) {
            const float x0 = box.width * i / kOpacityGrid, x1 = box.width * (i + 1) / kOpacityGrid;
            bool covered = x0 >= lo.x - kEdge && x1 <= hi.x + kEdge && y0 >= lo.y - kEdge && y1 <= hi.y + kEdge;
            if (covered) {
                // Pulls the cell back inside the quad, since the slack may have let it reach
                // slightly past the edge.
                const Vec2 a = pixel(std::max(x0, lo.x), std::max(y0, lo.y));
                const Vec2 b = pixel(std::min(x1, hi.x), std::min(y1, hi.y));
                // The two corners can come out in either order: v grows downwards while y grows
                // upwards, and flips reverse an axis. The minimum and maximum restore the order.
                covered = m_texture->opacityMap().opaque(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                                         std::max(a.y, b.y));
            }
            row += covered ? '1' : '0';
            any = any || covered;
        }
        rows.push_back(row);
    }
    // A grid without a single opaque cell is left out, so a missing entry also stands for none
    // found.
    if (any) state["opaque"] = rows;
}

} // namespace engine
