// A textured rectangle node: a whole texture, a rectangle of it or a sprite
// frame (trimmed or turned in its sheet). Colour and opacity tint it through
// the vertex colours; the blend function defaults to premultiplied alpha.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

#include <memory>
#include <string>

namespace engine {

class Sprite;
using SpriteRef = std::shared_ptr<Sprite>;

class Sprite : public Node {
public:
    // An empty sprite: no picture, size zero, draws nothing.
    static SpriteRef create();
    // Null when the file is missing or unreadable (the cause is logged).
    static SpriteRef create(const std::string& file);
    static SpriteRef create(const std::string& file, Rect rectInPoints);
    static SpriteRef createWithTexture(TextureRef texture);
    static SpriteRef createWithTexture(TextureRef texture, Rect rectInPoints);
    static SpriteRef createWithSpriteFrame(SpriteFrameRef frame);
    // Null when no loaded sheet has the frame.
    static SpriteRef createWithSpriteFrameName(const std::string& name);

    Sprite();

    // For subclasses built with make_shared: false (and nothing changed)
    // when the picture cannot be had.
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, Rect rectInPoints);
    bool initWithTexture(TextureRef texture);
    bool initWithTexture(TextureRef texture, Rect rectInPoints, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrameRef frame);
    bool initWithSpriteFrameName(const std::string& name);

    const TextureRef& getTexture() const { return m_texture; }
    // Keeps the texture rectangle; a first texture shows whole.
    void setTexture(TextureRef texture);

    // The part of the texture shown, in points; the content size follows.
    void setTextureRect(Rect rectInPoints);
    // A rectangle turned a quarter in the texture, inside an untrimmed picture.
    void setTextureRect(Rect rectInPoints, bool rotated, Size untrimmedSize);
    Rect getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    void setDisplayFrame(SpriteFrameRef frame);
    SpriteFrameRef displayFrame() const;
    bool isFrameDisplayed(const SpriteFrameRef& frame) const;
    // The frame name or file the sprite was made from (scene dumps).
    const std::string& pictureName() const { return m_pictureName; }
    void setPictureName(std::string name) { m_pictureName = std::move(name); }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    // Writes the quad's texture coordinates for a rectangle (points) of the
    // texture; subclasses with their own coordinates override it.
    virtual void updateTextureCoords(Rect rectInPoints);
    // The quad in node space as drawn (colours are set at each draw).
    const Quad& quad() const { return m_quad; }

    void draw(Renderer& renderer, const Mat4& modelView) override;
    std::string className() const override { return "Sprite"; }
    std::optional<std::string> dumpFrame() const override;
    // "opaque": rows (bottom first) of a grid over the content box, '1' where
    // the picture covers the cell fully, so a dump's reader knows what it hides.
    void dumpState(nlohmann::json& state) const override;
    static constexpr int kOpacityGrid = 32;

protected:
    Quad& mutableQuad() { return m_quad; }

private:
    void updatePositions();

    TextureRef m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;    // points, from the frame
    Vec2 m_offsetPosition;     // where the quad starts in the content box
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend = kBlendPremultiplied;
    Quad m_quad;
    std::string m_pictureName;
};

} // namespace engine
