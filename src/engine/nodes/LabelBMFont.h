// A text label in a bitmap font (AngelCode ".fnt"). Its content size is the
// measured text; with a width it wraps between words and aligns its lines.
// Colour and opacity tint the glyphs.
#pragma once

#include "engine/nodes/BMFont.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class LabelBMFont;
using LabelBMFontRef = std::shared_ptr<LabelBMFont>;

class LabelBMFont : public Node {
public:
    // Null when the font or one of its pages cannot be read (logged).
    static LabelBMFontRef create(const std::string& text, const std::string& fntFile);
    // Word-wrapping: lines no wider than `width` points (0 = no wrap).
    static LabelBMFontRef create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment);
    static LabelBMFontRef createWithFont(const std::string& text, BMFontRef font, float width = 0,
                                         TextAlignment alignment = TextAlignment::Left);

    LabelBMFont();
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0,
                        TextAlignment alignment = TextAlignment::Left);
    bool initWithFont(const std::string& text, BMFontRef font, float width = 0,
                      TextAlignment alignment = TextAlignment::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setWidth(float width);
    float getWidth() const { return m_width; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return m_alignment; }
    const BMFontRef& font() const { return m_font; }
    const std::string& fntFile() const { return m_fntFile; }
    // The laid-out glyphs (label space, points).
    const BMFont::Layout& layout() const { return m_layout; }

    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const Mat4& modelView) override;
    std::string className() const override { return "LabelBMFont"; }
    std::optional<std::string> dumpText() const override { return m_text; }
    // The font's size in label points, the tint and the boxes of several
    // lines, for legibility checks.
    void dumpState(nlohmann::json& state) const override;

private:
    void relayout();

    BMFontRef m_font;
    std::string m_fntFile;
    std::string m_text;
    float m_width = 0;
    TextAlignment m_alignment = TextAlignment::Left;
    BMFont::Layout m_layout;
    std::map<int, std::vector<Quad>> m_quadsByPage;
    BlendFunc m_blend = kBlendPremultiplied;
};

} // namespace engine
