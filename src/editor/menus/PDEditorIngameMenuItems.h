// The theme menu's touch menu: like the pause menu's it takes every touch
// that begins while it shows, and it also turns a horizontal swipe into a
// page change. An item under the finger at the end is activated as well.
#pragma once

#include "play/pause/IngameMenuItems.h"

#include <memory>

class PDEditorIngameMenuItemsDelegate {
public:
    virtual ~PDEditorIngameMenuItemsDelegate() = default;
    // pages 0 or 1; direction +1 the next page, -1 the previous one, 0 none.
    virtual void touchEndedWithNumberOfPagesScrolled(int pages, int inDirection) = 0;
};

class PDEditorIngameMenuItems;
using PDEditorIngameMenuItemsRef = std::shared_ptr<PDEditorIngameMenuItems>;

class PDEditorIngameMenuItems final : public play::IngameMenuItems {
public:
    static PDEditorIngameMenuItemsRef create(const std::vector<engine::MenuItemRef>& items);

    // A finger that moves farther than this turns the page.
    void setTransitionAreaWitdth(float width);
    float transitionAreaWidth() const { return m_transitionAreaWidth; }
    bool isTouchActive() const { return m_touchActive; }
    bool isTouchMoving() const { return m_touchMoved; }
    // Start x minus current x.
    float currentTouchDistance() const { return m_startTouchPosition.x - m_currentTouchPosition.x; }
    void reset();
    static engine::Vec2 convertTouchToPoint(const engine::Touch& touch) { return touch.getLocation(); }

    void setDelegate(std::weak_ptr<PDEditorIngameMenuItemsDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<PDEditorIngameMenuItemsDelegate> delegate() const { return m_delegate.lock(); }

    bool ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchMoved(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchEnded(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchCancelled(engine::Touch& touch, const engine::TouchEvent& event) override;

    std::string className() const override { return "PDEditorIngameMenuItems"; }

private:
    void select(const engine::MenuItemRef& item);

    bool m_touchMoved = false;
    bool m_touchActive = false;
    bool m_tracking = false;
    bool m_claimed = false;
    float m_transitionAreaWidth = 0;
    engine::Vec2 m_startTouchPosition;
    engine::Vec2 m_currentTouchPosition;
    std::weak_ptr<engine::MenuItem> m_selected;
    std::weak_ptr<PDEditorIngameMenuItemsDelegate> m_delegate;
};
