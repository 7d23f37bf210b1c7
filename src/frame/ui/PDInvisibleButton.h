// A transparent touch area laid over cards and thumbnails: click on release,
// rollover when pressed, rollout when let go, and a hold callback after a
// press of more than 1.5 s (deleting levels).
#pragma once

#include "engine/nodes/Sprite.h"
#include "engine/input/TouchDelegate.h"

#include <functional>
#include <memory>

class PDInvisibleButton;
using PDInvisibleButtonRef = std::shared_ptr<PDInvisibleButton>;

class PDInvisibleButton : public engine::Sprite, public engine::TouchDelegate {
public:
    using Callback = std::function<void(PDInvisibleButton* sender)>;

    static constexpr const char* kPicture = "transparent";
    static constexpr const char* kClickSound = "button_click.mp3";
    static constexpr float kHoldSeconds = 1.5f;
    // Above pages and menus, and lets the touch through to them.
    static constexpr int kTouchPriority = -201;

    // Absent callbacks stay absent.
    static PDInvisibleButtonRef invisibleButtonWithTarget(Callback click, Callback rollover = {},
                                                          Callback rollout = {}, Callback hold = {});

    PDInvisibleButton() = default;
    // Takes its picture from initAsButton.
    void initiWithTarget(Callback click, Callback rollover, Callback rollout, Callback hold);
    // "transparent.png"; a subclass may give a visible picture.
    virtual bool initAsButton();

    virtual void listenToTouches();
    void stopListeningToTouches();
    void enable() { m_enabled = true; }
    void disable() { m_enabled = false; }
    bool isEnabled() const { return m_enabled; }

    void rollover();
    void rollout();
    void callDelete();
    void startDeletingGestureDetection();
    void stopDeletingGestureDetection();

    bool movedAfterTouchBeginning() const { return m_movedAfterTouchBeginning; }
    float rolloverTime() const { return m_rolloverTime; }
    bool deleteCalled() const { return m_deleteCalled; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchMoved(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchEnded(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchCancelled(engine::Touch& touch, const engine::TouchEvent& event) override;

    std::string className() const override { return "PDInvisibleButton"; }
    void dumpState(nlohmann::json& state) const override;

private:
    bool containsTouch(const engine::Touch& touch) const;
    void cancelTouch();

    Callback m_invocation;
    Callback m_rolloverInvocation;
    Callback m_rolloutInvocation;
    Callback m_deleteInvocation;
    bool m_movedAfterTouchBeginning = false;
    bool m_enabled = false;
    bool m_deleteCalled = false;
    float m_rolloverTime = 0;
};
