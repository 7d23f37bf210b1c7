// The drawn form of an alert or a text-entry form: the scene dimmed behind a
// panel with the texts and buttons. Modal: it claims every touch.
#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/TextEntryForm.h"

#include <functional>
#include <vector>

namespace engine {
class LayerColor;
class LabelBMFont;
}

namespace platform {

class AlertOverlay final : public ModalLayer {
public:
    struct Handlers {
        std::function<void(int buttonIndex)> button;
        std::function<void(std::size_t field)> focusField;
    };

    // Asked before every other touch handler, so nothing under it sees a touch.
    static constexpr int kTouchPriority = -100000;
    static constexpr const char* kTitleFont = "myriadpro_white_24_bold.fnt";
    static constexpr const char* kTextFont = "myriadpro_white_24.fnt";
    // Buttons, placeholders and captions: the regular face's strokes fade at
    // the smallest size on a small screen.
    static constexpr const char* kBoldFont = "myriadpro_white_24_bold.fnt";

    static std::shared_ptr<AlertOverlay> createForAlert(const AlertView& alert, const AlertPresentation& presentation,
                                                        Handlers handlers);
    static std::shared_ptr<AlertOverlay> createForForm(const TextEntryForm& form, Handlers handlers);

    // Shows the form's current texts, focus and confirm state.
    void updateForm(const TextEntryForm& form);
    // Whether the form's title or buttons still read as drawn; a form retitled
    // after it showed (save turned share) needs drawing anew.
    bool drawnFor(const TextEntryForm& form) const;

    bool ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchMoved(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchEnded(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchCancelled(engine::Touch& touch, const engine::TouchEvent& event) override;
    std::string className() const override { return "AlertOverlay"; }
    // The buttons' rectangles in window points (origin bottom-left), so a
    // script knows where to tap.
    void dumpState(nlohmann::json& state) const override;
    engine::Rect buttonRect(std::size_t index) const { return m_buttons.at(index).rect; }

    explicit AlertOverlay(Handlers handlers);

private:
    struct Button {
        engine::Rect rect;  // overlay space
        std::shared_ptr<engine::LayerColor> face;
        bool enabled = true;
    };
    struct FieldBox {
        engine::Rect rect;
        std::shared_ptr<engine::LayerColor> face;
        std::shared_ptr<engine::LabelBMFont> text;
        std::shared_ptr<engine::LabelBMFont> caption;
    };

    float buildPanel(float contentHeight);
    std::shared_ptr<engine::LabelBMFont> addLabel(const std::string& text, const char* font, float scale,
                                                  float wrapWidth, engine::Vec2 topCenter);
    void addButtons(const std::vector<std::string>& titles, float bottom, float scale);
    int buttonAt(engine::Vec2 p) const;
    void highlight(int index);

    Handlers m_handlers;
    engine::Rect m_panel;
    std::vector<Button> m_buttons;
    std::vector<FieldBox> m_fields;
    // The form's title, cancel and confirm texts as drawn.
    std::vector<std::string> m_drawnTexts;
    int m_pressed = -1;
};

} // namespace platform
