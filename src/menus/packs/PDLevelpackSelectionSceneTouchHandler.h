// Follows one finger across a paged screen and, when it lifts, says whether
// the finger travelled far enough to turn a page and which way.
#pragma once

#include "engine/input/TouchDelegate.h"
#include "engine/base/Math.h"

#include <memory>

class PDLevelpackSelectionSceneTouchHandlerDelegate {
public:
    virtual ~PDLevelpackSelectionSceneTouchHandlerDelegate() = default;
    // pages 0 or 1; direction +1 towards the next page, -1 towards the previous, 0 none.
    virtual void touchEndedWithNumberOfPagesScrolled(unsigned pages, int inDirection) = 0;
};

class PDLevelpackSelectionSceneTouchHandler final : public engine::TouchDelegate {
public:
    // The standard delegate's priority on every paged screen.
    static constexpr int kTouchPriority = 1;

    explicit PDLevelpackSelectionSceneTouchHandler(float transitionAreaWidth);
    static std::unique_ptr<PDLevelpackSelectionSceneTouchHandler> initWithTransitionAreaWidth(float width)
    {
        return std::make_unique<PDLevelpackSelectionSceneTouchHandler>(width);
    }

    bool isTouchActive() const { return m_touchActive; }
    bool isTouchMoving() const { return m_touchMoved; }
    float currentTouchDistance() const { return m_startTouchPosition.x - m_currentTouchPosition.x; }
    float transitionAreaWidth() const { return m_transitionAreaWidth; }
    void reset();

    // Not owned; the screen clears it when it leaves the stage.
    void setDelegate(PDLevelpackSelectionSceneTouchHandlerDelegate* delegate) { m_delegate = delegate; }
    PDLevelpackSelectionSceneTouchHandlerDelegate* delegate() const { return m_delegate; }

    void registerWithTouchDispatcher();
    void removeFromTouchDispatcher();

    void ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    // A cancelled finger ends the swipe where it is, without turning a page.
    void ccTouchesCancelled(const engine::TouchSet& touches, const engine::TouchEvent& event) override;

private:
    bool m_touchActive = false;
    bool m_touchMoved = false;
    float m_transitionAreaWidth;
    engine::Vec2 m_startTouchPosition;
    engine::Vec2 m_currentTouchPosition;
    PDLevelpackSelectionSceneTouchHandlerDelegate* m_delegate = nullptr;
};
