// Base of every piece that fades in and out as a whole (panels, popups,
// cards, thumbnails, backgrounds): showing or hiding fades the node and
// cascades to its children, since opacity does not pass to children by itself.
#pragma once

#include "engine/nodes/Sprite.h"
#include "frame/ui/Showable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PDUIElement;
using PDUIElementRef = std::shared_ptr<PDUIElement>;

class PDUIElement : public engine::Sprite {
public:
    static constexpr float kDefaultFadeDuration = 0.5f;
    static constexpr uint8_t kFullOpacity = 255;

    // An element without a picture.
    static PDUIElementRef create();
    PDUIElement() = default;

    // From "<base>-ipad.png" on a tablet, "<base>.png" elsewhere.
    bool initWithFileForCurrentDevice(const std::string& baseName);

    // Each returns the duration used.
    virtual float showWithDuration(float seconds);
    virtual float hideWithDuration(float seconds);
    float show() { return showWithDuration(kDefaultFadeDuration); }
    float hide() { return hideWithDuration(kDefaultFadeDuration); }
    float showInstantly() { return showWithDuration(0); }
    float hideInstantly() { return hideWithDuration(0); }
    // Invisible at opacity 0; sliding subclasses also move to hiddenPosition here.
    virtual void completeHidingAnimation();

    // The cascade: elements fade and cascade further, menus are walked for
    // their items, other nodes answering show/hide are told to. Showing
    // leaves children whose tags are ignored alone; hiding hides them all.
    void showAllChildrenForObject(engine::Node& node, float duration);
    void hideAllChildrenForObject(engine::Node& node, float duration);

    // Also sets hiddenPosition: same x, lower by twice the current height.
    void setVisiblePosition(engine::Vec2 position);
    engine::Vec2 visiblePosition() const { return m_visiblePosition; }
    engine::Vec2 hiddenPosition() const { return m_hiddenPosition; }

    void setIgnoredObjects(std::vector<int> tags) { m_ignoredObjects = std::move(tags); }
    const std::vector<int>& ignoredObjects() const { return m_ignoredObjects; }

    uint8_t targetOpacity() const { return m_targetOpacity; }
    void setTargetOpacity(uint8_t opacity) { m_targetOpacity = opacity; }

    std::string className() const override { return "PDUIElement"; }

private:
    void showChildren(engine::Node& node, float duration, const std::vector<int>& ignored);

    uint8_t m_targetOpacity = kFullOpacity;
    std::vector<int> m_ignoredObjects;
    engine::Vec2 m_visiblePosition;
    engine::Vec2 m_hiddenPosition;
};
