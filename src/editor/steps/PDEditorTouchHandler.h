// Follows one finger over the canvas for the eraser: a stroke begins when a
// single finger touches, each move is one segment from the previous point,
// and the stroke ends when the finger lifts or the touch is cancelled (a
// cancelled touch ends the stroke like a lifted finger, so the undo count
// and the brush marker never stay behind). A second finger stops the segments.
#pragma once

#include "engine/input/TouchDelegate.h"

#include <memory>

class PDEditorTouchHandlerDelegate {
public:
    virtual ~PDEditorTouchHandlerDelegate() = default;
    virtual void touchStarted() {}
    virtual void touchAppearedAtPoint(engine::Vec2 point) {}
    virtual void touchAppearedAtPoint(engine::Vec2 point, engine::Vec2 withPreviousLocationAtPoint) {}
    virtual void touchEnded() {}
};

class PDEditorTouchHandler final : public engine::TouchDelegate {
public:
    PDEditorTouchHandler() = default;

    void setDelegate(std::weak_ptr<PDEditorTouchHandlerDelegate> delegate) { m_delegate = std::move(delegate); }
    void reset();
    bool isTouchActive() const { return m_touchActive; }
    bool isTouchMoving() const { return m_touchMoved; }
    // Start x minus current x.
    float currentTouchDistance() const { return m_startTouchPosition.x - m_currentTouchPosition.x; }
    engine::Vec2 startTouchPosition() const { return m_startTouchPosition; }
    engine::Vec2 currentTouchPosition() const { return m_currentTouchPosition; }
    // Window points, origin bottom-left: the engine's coordinates already.
    static engine::Vec2 convertTouchToPoint(const engine::Touch& touch) { return touch.getLocation(); }

    void ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesCancelled(const engine::TouchSet& touches, const engine::TouchEvent& event) override;

private:
    bool m_touchMoved = false;
    bool m_touchActive = false;
    engine::Vec2 m_startTouchPosition;
    engine::Vec2 m_currentTouchPosition;
    std::weak_ptr<PDEditorTouchHandlerDelegate> m_delegate;
};
