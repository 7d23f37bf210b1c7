// The slider's knob: dragged along x between its value-0 position and
// `dragZone` further right; released within 20 points of the middle it snaps
// to exactly 0.5. Only the release is reported.
#pragma once

#include "engine/input/TouchDelegate.h"
#include "engine/nodes/Sprite.h"

#include <memory>

class PDEditorSliderControllerButtonDelegate {
public:
    virtual ~PDEditorSliderControllerButtonDelegate() = default;
    virtual void sliderControllerChangedItsValueTo(float value) = 0;
};

class PDEditorSliderControllerButton;
using PDEditorSliderControllerButtonRef = std::shared_ptr<PDEditorSliderControllerButton>;

class PDEditorSliderControllerButton final : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr const char* kFrame = "editor_slider_controller_scroller.png";
    static constexpr int kHighlightTag = 22;
    static constexpr float kSnapDistance = 20;
    static constexpr float kMiddleValue = 0.5f;
    // With the menus, before the eraser's handler.
    static constexpr int kTouchPriority = -128;

    static PDEditorSliderControllerButtonRef button();
    PDEditorSliderControllerButton() = default;

    void setValue(float value);
    float getValue() const { return m_buttonValue; }
    void setStartPosition(engine::Vec2 position) { m_startPosition = position; }
    engine::Vec2 startPosition() const { return m_startPosition; }
    void setDragZone(float zone) { m_dragZone = zone; }
    float dragZone() const { return m_dragZone; }
    bool isPressed() const { return m_pressed; }
    void setDelegate(std::weak_ptr<PDEditorSliderControllerButtonDelegate> delegate) { m_delegate = std::move(delegate); }
    bool hasDelegate() const { return !m_delegate.expired(); }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchMoved(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchEnded(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchCancelled(engine::Touch& touch, const engine::TouchEvent& event) override;
    std::string className() const override { return "PDEditorSliderControllerButton"; }
    void dumpState(nlohmann::json& state) const override;

private:
    // The touch in the coordinates of the slider the knob sits on.
    engine::Vec2 inSlider(const engine::Touch& touch) const;
    bool shownOnScreen() const;
    void setHighlighted(bool on);

    bool m_pressed = false;
    engine::Vec2 m_startPosition;
    float m_dragZone = 0;
    float m_buttonValue = 0;
    std::weak_ptr<PDEditorSliderControllerButtonDelegate> m_delegate;
};
