// The turn marker with its pictures: a target ring above the centre that
// pulses while the rotate hint is up, the handle (a ring and a "Top" tag) that
// orbits at the picture's angle and that one finger can drag to spin it, and
// the panel asking for a two-finger turn. The level adds it in Normal mode.
#pragma once

#include "play/puzzle/TurnMarker.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"

#include <memory>
#include <string>

namespace play {

class HUDHintTop;
using HUDHintTopRef = std::shared_ptr<HUDHintTop>;

class HUDHintTop final : public TurnMarker {
public:
    static constexpr int kTargetRingTag = 304;
    static constexpr int kRotateHintTag = 305;
    static constexpr int kMarkerRingTag = 304;   // inside the marker node
    static constexpr int kTopSpriteTag = 303;    // inside the marker node
    static constexpr const char* kSheet = "top_hints.plist";
    static constexpr const char* kSheetTexture = "top_hints.png";
    static constexpr const char* kRingFrame = "hud_hint_top_circle.png";
    static constexpr const char* kRotateFrame = "hud_hint_rotate.png";
    static constexpr const char* kTopFrame = "hud_hint_top.png";
    static constexpr const char* kRotateTextKey = "hint_text";
    static constexpr const char* kTopTextKey = "hint_top";
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kPulseTime = 0.75f;
    static constexpr float kAdditionalHintTime = 3.0f;
    // Labels wider than this share of their box shrink to it.
    static constexpr float kLabelFill = 0.78f;
    // The tablet sets hints in the double-size font: they show at this share of it.
    static constexpr float kTabletFontShown = 0.5f;

    static HUDHintTopRef hint();

    void show() override;
    void hide() override;
    void showAdditionalHint() override;
    void hideAdditionalHint() override;

    engine::SpriteRef targetRing() const { return getChildByTag<engine::Sprite>(kTargetRingTag); }
    engine::SpriteRef rotateHint() const { return getChildByTag<engine::Sprite>(kRotateHintTag); }
    engine::SpriteRef markerRing() const;
    engine::SpriteRef topSprite() const;
    // A picture's label: always its last child.
    static engine::NodeRef labelOf(const engine::NodeRef& picture);

    // The word-wrapping label of a text key, fitted to a box and placed at its centre, transparent.
    static engine::LabelBMFontRef createLabelWithText(const std::string& key, engine::Rect box);

    std::string className() const override { return "HUDHintTop"; }

private:
    void build();
};

} // namespace play
