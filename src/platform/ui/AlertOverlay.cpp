/*
 * Draws one alert or form as a dimmed scene with a bordered panel, texts and buttons, and turns
 * touches into handler calls. Both factories add up the content height, call buildPanel() to set
 * m_panel, and place the rest from that rectangle, so the panel has to come first. Children stack
 * by z order: dim 0, border 1, panel 2, button faces, field boxes and labels 3, field texts and
 * captions 4. A button's position in m_buttons is the index its press reports. Later changes to a
 * form's fields are redrawn in place by updateForm().
 */
#include "platform/ui/AlertOverlay.h"

#include "engine/base/Director.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LayerColor.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {
namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

// A warm, dark card on a dimmed scene, in the game's desk colours. The panel
// is opaque and the buttons dark enough that white text on them stays clear
// even in the thin strokes of a small screen; the placeholders and captions
// are lighter than typed text but still dark on the cream fields.
constexpr Color4B kDim{0, 0, 0, 140};
constexpr Color4B kBorder{214, 180, 120, 255};
constexpr Color4B kPanel{58, 42, 30, 255};
constexpr Color4B kButton{100, 66, 36, 255};
constexpr Color4B kButtonPressed{170, 128, 80, 255};
constexpr Color4B kButtonDisabled{74, 60, 50, 255};
constexpr Color4B kField{245, 238, 222, 255};
constexpr Color4B kFieldFocused{255, 250, 235, 255};
constexpr engine::Color3B kFieldText{50, 36, 24};
constexpr engine::Color3B kPlaceholderText{92, 80, 68};
constexpr float kCaptionScale = 0.7f;

// Layout in points of a 768-point-high screen; smaller screens scale down.
constexpr float kPadding = 22;
constexpr float kGap = 14;
constexpr float kButtonHeight = 46;
constexpr float kFieldHeight = 40;
constexpr float kBorderWidth = 3;
constexpr float kTabletPanelWidth = 520;
constexpr float kPhonePanelShare = 0.72f;

Vec2 local(const engine::Node& node, const engine::Touch& touch) { return node.convertTouchToNodeSpace(touch); }

} // namespace

AlertOverlay::AlertOverlay(Handlers handlers) : ModalLayer(kTouchPriority), m_handlers(std::move(handlers)) {}

std::shared_ptr<engine::LabelBMFont> AlertOverlay::addLabel(const std::string& text, const char* font, float scale,
                                                          float wrapWidth, Vec2 topCenter)
{
    if (text.empty()) return nullptr;
    scale = readableScale(scale, font);
    // The label is wrapped before it is scaled, so the width is divided by the scale: 476 points
    // at scale 0.5 wrap at 952 and come out 476 wide again.
    auto label = engine::LabelBMFont::create(text, font, wrapWidth / scale, engine::TextAlignment::Center);
    if (!label) return nullptr;  // no font in the bundle: the alert still works
    label->setScale(scale);
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(topCenter);
    addChild(label, 3);
    return label;
}

float AlertOverlay::buildPanel(float contentHeight)
{
    engine::Size win = engine::Director::shared().getWinSize();
    float s = layoutScale();
    // Phones take a share of the window, tablets a scaled fixed width: a 480-point window gives
    // 345.6, a 1024-point one at scale 1 gives 520.
    float width = win.width < 600 ? win.width * kPhonePanelShare : kTabletPanelWidth * s;
    // The cap keeps at least 10 points free above and below the panel; content taller than that is
    // not shrunk to fit.
    float height = std::min(contentHeight, win.height - 20);
    m_panel = Rect{(win.width - width) / 2, (win.height - height) / 2, width, height};
    float b = kBorderWidth * s;
    addDim(kDim);
    // The border is a full box, larger than the panel by b on each side; the panel covers its
    // middle and leaves only the rim showing.
    addChild(box(kBorder, Rect{m_panel.minX() - b, m_panel.minY() - b, width + 2 * b, height + 2 * b}), 1);
    addChild(box(kPanel, m_panel), 2);
    return width;
}

// Needs m_panel set. Each button is appended in title order, so its place in m_buttons matches the
// title's index whichever layout is used.
void AlertOverlay::addButtons(const std::vector<std::string>& titles, float bottom, float s)
{
    float inner = m_panel.size.width - 2 * kPadding * s;
    float h = kButtonHeight * s;
    // Two buttons share a row, as a player expects; more stack up.
    bool row = titles.size() == 2;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        Rect r;
        if (row) {
            // At scale 1 in a 520-point panel, inner is 476 and each button (476 - 14) / 2 = 231
            // wide, the second starting 245 to the right of the first.
            float w = (inner - kGap * s) / 2;
            r = Rect{m_panel.minX() + kPadding * s + i * (w + kGap * s), bottom, w, h};
        } else {
            // Counts down because y grows upwards: with three titles at scale 1 the step is 54.4,
            // so the first sits 108.8 above bottom and the last at bottom itself.
            float y = bottom + (titles.size() - 1 - i) * (h + kGap * s * 0.6f);
            r = Rect{m_panel.minX() + kPadding * s, y, inner, h};
        }
        Button button{r, box(kButton, r), true};
        // Face and title share a z order, so the face goes in first and the title is drawn over
        // it.
        addChild(button.face, 3);
        addLabel(titles[i], kBoldFont, s, r.size.width - 8 * s, {r.midX(), r.maxY() - (h - 24 * s) / 2});
        m_buttons.push_back(button);
    }
}

std::shared_ptr<AlertOverlay> AlertOverlay::createForAlert(const AlertView& alert,
                                                           const AlertPresentation& presentation, Handlers handlers)
{
    auto o = std::make_shared<AlertOverlay>(std::move(handlers));
    float s = o->layoutScale();
    float textScale = s * presentation.fontScale;
    const auto& titles = alert.buttonTitles();
    // Must follow the layout in addButtons(): two titles take one row, any other number a row
    // each. Three at scale 1 need 3 * 46 + 2 * 8.4 = 154.8 points; none need nothing.
    std::size_t rows = titles.size() == 2 ? 1 : titles.size();
    float buttonsHeight = rows * kButtonHeight * s + (rows > 0 ? (rows - 1) * kGap * s * 0.6f : 0);

    // Measure the texts at the panel's width, then lay the panel around them.
    engine::Size win = engine::Director::shared().getWinSize();
    // The same width buildPanel() will choose. It is worked out here because the text heights
    // depend on it and the panel's height depends on them; change both together.
    float width = win.width < 600 ? win.width * kPhonePanelShare : kTabletPanelWidth * s;
    float wrap = width - 2 * kPadding * s;
    auto measure = [&](const std::string& text, const char* font) {
        if (text.empty()) return 0.0f;
        // Raised just as addLabel() raises it, so the measured height is that of the label drawn
        // later. Empty text or a missing font measures 0.
        const float scale = readableScale(textScale, font);
        auto l = engine::LabelBMFont::create(text, font, wrap / scale, engine::TextAlignment::Center);
        return l ? l->getContentSize().height * scale : 0.0f;
    };
    float titleH = measure(alert.title(), kTitleFont);
    float messageH = measure(alert.message(), kTextFont);
    // For example, at scale 1 a 30-point title, a 60-point message and two buttons give 22 + 30 +
    // 14 + 60 + 21 + 46 + 22 = 215. Without a message its gap goes too.
    float content = kPadding * s + titleH + (messageH > 0 ? kGap * s + messageH : 0) + kGap * s * 1.5f +
                    buttonsHeight + kPadding * s;
    o->buildPanel(content);

    float top = o->m_panel.maxY() - kPadding * s;
    o->addLabel(alert.title(), kTitleFont, textScale, wrap, {o->m_panel.midX(), top});
    o->addLabel(alert.message(), kTextFont, textScale, wrap, {o->m_panel.midX(), top - titleH - kGap * s});
    o->addButtons(titles, o->m_panel.minY() + kPadding * s, s);
    return o;
}

std::shared_ptr<AlertOverlay> AlertOverlay::createForForm(const TextEntryForm& form, Handlers handlers)
{
    auto o = std::make_shared<AlertOverlay>(std::move(handlers));
    float s = o->layoutScale();
    float labelH = 26 * s;
    std::size_t n = form.fields().size();
    // Every form has a fixed-height title line and one label and box per field. Two fields at
    // scale 1 give 22 + 30 + 14 + 2 * 80 + 14 + 46 + 22 = 308.
    float content = kPadding * s + 30 * s + kGap * s + n * (labelH + kFieldHeight * s + kGap * s) + kGap * s +
                    kButtonHeight * s + kPadding * s;
    float width = o->buildPanel(content);
    float wrap = width - 2 * kPadding * s;

    float y = o->m_panel.maxY() - kPadding * s;
    o->addLabel(form.title(), kTitleFont, s, wrap, {o->m_panel.midX(), y});
    y -= 30 * s + kGap * s;
    for (const auto& field : form.fields()) {
        o->addLabel(field.label, kTextFont, s * 0.85f, wrap, {o->m_panel.midX(), y});
        y -= labelH;
        Rect r{o->m_panel.minX() + kPadding * s, y - kFieldHeight * s, wrap, kFieldHeight * s};
        // The text and caption start out null; updateForm() below creates them, and replaces them
        // on each later call.
        FieldBox fb{r, box(kField, r), nullptr, nullptr};
        o->addChild(fb.face, 3);
        o->m_fields.push_back(fb);
        y -= kFieldHeight * s + kGap * s;
    }
    // Cancel is button 0 and confirm button 1. updateForm() relies on this order when it enables
    // or greys the confirm button.
    o->addButtons({form.cancelTitle(), form.confirmTitle()}, o->m_panel.minY() + kPadding * s, s);
    o->m_drawnTexts = {form.title(), form.cancelTitle(), form.confirmTitle()};
    o->updateForm(form);
    return o;
}

bool AlertOverlay::drawnFor(const TextEntryForm& form) const
{
    // Order matters here: it has to be the one createForForm() stored. Field texts are left out,
    // as updateForm() redraws those without a new overlay.
    return m_drawnTexts == std::vector<std::string>{form.title(), form.cancelTitle(), form.confirmTitle()};
}

void AlertOverlay::updateForm(const TextEntryForm& form)
{
    float s = layoutScale();
    // Bounded by both lists, so a form whose field count differs from the drawn boxes never reads
    // past either.
    for (std::size_t i = 0; i < m_fields.size() && i < form.fields().size(); ++i) {
        FieldBox& fb = m_fields[i];
        bool focused = i == form.focusedField();
        Color4B c = focused ? kFieldFocused : kField;
        fb.face->setColor({c.r, c.g, c.b});
        // The previous label is still a child of the overlay; without this the old text would stay
        // visible under the new one.
        if (fb.text) fb.text->removeFromParentAndCleanup(true);
        const TextEntryForm::Field& field = form.fields()[i];
        // A caret marks the field that takes the typing.
        const bool placeholder = field.text.empty() && !field.placeholder.empty();
        // A focused empty field with a placeholder shows the placeholder without a caret, so there
        // only the lighter box marks the focus. Without a placeholder it shows the caret alone.
        std::string shown = (placeholder ? field.placeholder : field.text) + (focused && !placeholder ? "|" : "");
        // The greyer placeholder is bold, so it stays readable on a small screen.
        const char* font = placeholder ? kBoldFont : kTextFont;
        // An unfocused field with neither text nor placeholder draws a single space.
        fb.text = engine::LabelBMFont::create(shown.empty() ? " " : shown, font);
        if (fb.text) {
            fb.text->setScale(readableScale(s, font));
            fb.text->setColor(placeholder ? kPlaceholderText : kFieldText);
            fb.text->setAnchorPoint({0.0f, 0.5f});
            fb.text->setPosition({fb.rect.minX() + 10 * s, fb.rect.midY()});
            addChild(fb.text, 4);
        }
        if (fb.caption) fb.caption->removeFromParentAndCleanup(true);
        fb.caption = nullptr;
        if (!field.caption.empty()) {
            // Small, at the field's right end, clear of the typed text.
            fb.caption = engine::LabelBMFont::create(field.caption, kBoldFont);
            if (fb.caption) {
                fb.caption->setScale(readableScale(s * kCaptionScale, kBoldFont));
                fb.caption->setColor(kPlaceholderText);
                fb.caption->setAnchorPoint({1.0f, 0.5f});
                fb.caption->setPosition({fb.rect.maxX() - 10 * s, fb.rect.midY()});
                addChild(fb.caption, 4);
            }
        }
    }
    // The rule is asked again on every update, so the confirm button follows each change of text.
    // ccTouchBegan() reads the flag set here, not the form.
    if (m_buttons.size() == 2) {
        m_buttons[1].enabled = form.isConfirmEnabled();
        Color4B c = m_buttons[1].enabled ? kButton : kButtonDisabled;
        m_buttons[1].face->setColor({c.r, c.g, c.b});
    }
}

void AlertOverlay::dumpState(nlohmann::json& state) const
{
    nlohmann::json buttons = nlohmann::json::array();
    for (const auto& b : m_buttons)
        buttons.push_back({{"rect", {b.rect.minX(), b.rect.minY(), b.rect.size.width, b.rect.size.height}},
                           {"enabled", b.enabled}});
    // Listed in index order, so entry i is the button a press reports as i.
    state["buttons"] = buttons;
}

int AlertOverlay::buttonAt(Vec2 p) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].rect.contains(p)) return static_cast<int>(i);
    // The gaps between buttons and the rest of the panel count as no button, which highlight()
    // takes as nothing lit.
    return -1;
}

// Repaints every button, so lighting one also clears the last. Disabled buttons keep their grey
// whatever the index, and -1 lights none.
void AlertOverlay::highlight(int index)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        Color4B c = !m_buttons[i].enabled ? kButtonDisabled
                    : static_cast<int>(i) == index ? kButtonPressed
                                                   : kButton;
        m_buttons[i].face->setColor({c.r, c.g, c.b});
    }
}

bool AlertOverlay::ccTouchBegan(engine::Touch& touch, const engine::TouchEvent&)
{
    Vec2 p = local(*this, touch);
    m_pressed = buttonAt(p);
    // A press on a disabled button counts as no press, so lifting the finger there does nothing.
    if (m_pressed >= 0 && !m_buttons[m_pressed].enabled) m_pressed = -1;
    highlight(m_pressed);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].rect.contains(p) && m_handlers.focusField) m_handlers.focusField(i);
    return true;  // modal: every touch stops here
}

void AlertOverlay::ccTouchMoved(engine::Touch& touch, const engine::TouchEvent&)
{
    int over = buttonAt(local(*this, touch));
    // Sliding off the pressed button unlights it and sliding back lights it again; another button
    // passed on the way never lights.
    highlight(over == m_pressed ? m_pressed : -1);
}

void AlertOverlay::ccTouchEnded(engine::Touch& touch, const engine::TouchEvent&)
{
    int over = buttonAt(local(*this, touch));
    // Copied and cleared first, because the handler call must come last and m_pressed has to be
    // ready for the next touch by then.
    int pressed = m_pressed;
    m_pressed = -1;
    highlight(-1);
    // The handler may take this overlay off the stage; nothing after it.
    if (pressed >= 0 && over == pressed && m_handlers.button) m_handlers.button(pressed);
}

void AlertOverlay::ccTouchCancelled(engine::Touch&, const engine::TouchEvent&)
{
    // Forgets the press without calling the handler, so a touch taken away never answers the
    // alert.
    m_pressed = -1;
    highlight(-1);
}

} // namespace platform
