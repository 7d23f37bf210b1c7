// The slider knob: dragged along a horizontal track of fixed length, its
// value runs from 0 at the left end to 1 at the right; let go near the
// middle it snaps there. Its delegate hears the value on every release.
#pragma once

#include "menus/options/OptionsButton.h"

#include <memory>

class OptionsScrollButtonDelegate {
public:
    virtual ~OptionsScrollButtonDelegate() = default;
    virtual void optionsScrollButtonWithTag(int tag, float value) = 0;
};

class OptionsScrollButton;
using OptionsScrollButtonRef = std::shared_ptr<OptionsScrollButton>;

class OptionsScrollButton final : public OptionsButton {
public:
    static constexpr const char* kFrame = "options_button_scroller.png";
    static constexpr int kHighlightTag = 22;
    static constexpr float kTabletTrackLength = 266;
    static constexpr float kPhoneTrackLength = 133;
    // A release this close to the middle (points, both devices) means exactly the middle.
    static constexpr float kSnapDistance = 20;
    static constexpr float kMiddleValue = 0.5f;

    static OptionsScrollButtonRef button();
    OptionsScrollButton() = default;

    // The track's length on this device.
    static float trackLength();

    void setStartPosition(engine::Vec2 start) { m_startPosition = start; }
    engine::Vec2 startPosition() const { return m_startPosition; }
    float getValue() const { return m_buttonValue; }
    // Kept on the track: values outside [0, 1] are clamped.
    void setValue(float value);
    void setDelegate(std::weak_ptr<OptionsScrollButtonDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isPressed() const { return m_pressed; }

    bool ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchMoved(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchEnded(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchCancelled(engine::Touch& touch, const engine::TouchEvent& event) override;

    std::string className() const override { return "OptionsScrollButton"; }
    void dumpState(nlohmann::json& state) const override;

private:
    engine::Vec2 touchInParent(const engine::Touch& touch) const;
    void showHighlight(bool shown);

    engine::Vec2 m_startPosition;
    float m_buttonValue = 0;
    bool m_pressed = false;
    std::weak_ptr<OptionsScrollButtonDelegate> m_delegate;
};
