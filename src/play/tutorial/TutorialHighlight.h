// A full-screen spotlight: darkens everything but one spot, points at it with
// an arrow and explains it with one or two texts; it fades away after its
// display time or at once on a tap, and reports its end to its delegate.
#pragma once

#include "engine/nodes/Sprite.h"
#include "play/tutorial/TutorialHighlightDelegate.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace play {

class TutorialHighlight;
using TutorialHighlightRef = std::shared_ptr<TutorialHighlight>;

class TutorialHighlight : public engine::Sprite {
public:
    static constexpr int kSpotTag = 1;
    static constexpr int kFirstDarkTag = 2;
    static constexpr int kTapAreaTag = 999;
    static constexpr uint8_t kDarkOpacity = 178;
    static constexpr float kFadeTime = 0.7f;
    static constexpr float kSecondTextDelay = 0.35f;
    // The dark plate under each text: with the dim beneath it, what shows
    // through is too faint to fight the white letters.
    static constexpr uint8_t kTextPlateOpacity = 200;
    static constexpr int kTextPlateTagOffset = 100;

    // What one member of the family shows, in points for the current window.
    struct Layout {
        std::string spotFrame;
        engine::Vec2 spotAnchor{0, 0};
        engine::Vec2 spotPosition;
        float spotWidth = 0;            // 0: unscaled
        std::vector<engine::Rect> darkRects;
        std::string arrowFrame;
        float arrowRotation = 0;
        engine::Vec2 arrowPosition;
        std::string firstTextKey;
        engine::Vec2 firstTextPosition;
        std::string secondTextKey;      // empty: one text only
        engine::Vec2 secondTextPosition;
        float wrapWidth = 0;
        float secondTextAfter = 0;
        float hideAfter = 0;
        unsigned number = 0;
    };

    TutorialHighlight() = default;
    TutorialHighlight(const TutorialHighlight&) = delete;
    TutorialHighlight& operator=(const TutorialHighlight&) = delete;

    void setDelegate(std::weak_ptr<TutorialHighlightDelegate> delegate);
    std::shared_ptr<TutorialHighlightDelegate> delegate() const;
    bool tapEnabled() const { return m_tapEnabled; }

    void showMenu();
    void enableTap();
    void disableTap();
    virtual void skip();
    void hideCompletely();

    void start();
    void showSecondHint();
    void hide();
    virtual float getDurationTime() const = 0;

    unsigned number() const { return m_layout.number; }
    int firstTextTag() const { return kFirstDarkTag + static_cast<int>(m_layout.darkRects.size()); }
    int secondTextTag() const { return firstTextTag() + 1; }
    int arrowTag() const { return firstTextTag() + 2; }
    static int textPlateTag(int textTag) { return textTag + kTextPlateTagOffset; }
    bool hasSecondText() const { return !m_layout.secondTextKey.empty(); }
    engine::NodeRef tapArea() const { return getChildByTag(kTapAreaTag); }
    std::string className() const override { return "TutorialHighlight"; }

    // Square of the dark rectangles, in points.
    static float darkSquareSize();

protected:
    void build(Layout layout);

private:
    std::vector<engine::NodeRef> fadingNodes() const;
    // A text and its plate, faded together after `delay`.
    void fadeText(int textTag, bool in, float delay = 0);
    void runLater(float seconds, void (TutorialHighlight::*op)());

    Layout m_layout;
    bool m_tapEnabled = true;
    // A tap while it fades out must not report its end a second time.
    bool m_over = false;
    mutable std::mutex m_delegateLock;
    std::weak_ptr<TutorialHighlightDelegate> m_delegate;
};

} // namespace play
