// The erasing hint: a small tilted panel with one line of advice that hides
// itself a while after it shows.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "frame/ui/PDUIElement.h"

class PDEditorHint;
using PDEditorHintRef = std::shared_ptr<PDEditorHint>;

class PDEditorHint final : public PDUIElement {
public:
    // Names the sheet frame of the panel picture, while the advice itself is a localisation key,
    // not text ready to show.
    static constexpr const char* kBodyFrame = "tutorial_popup_small";
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr const char* kTextKey = "editor_erasing_hint";
    // The two tags must stay different, because getBody and getText find their children by tag and
    // then treat them as different node types.
    static constexpr int kBodyTag = 1;
    static constexpr int kTextTag = 2;
    static constexpr float kTiltDegrees = -5;
    static constexpr float kStayShare = 5;

    static PDEditorHintRef hint();
    void init();

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    // The body is looked up on each call instead of being kept in a field, so whatever adds it has
    // to use kBodyTag.
    engine::SpriteRef getBody() const { return getChildByTag<engine::Sprite>(kBodyTag); }
    engine::LabelBMFontRef getText() const { return getChildByTag<engine::LabelBMFont>(kTextTag); }
    std::string className() const override { return "PDEditorHint"; }

private:
    void fadeParts(float duration, uint8_t opacity);
};
