// The row of page dots under a paged screen; the dot of the shown page is
// brighter and larger.
#pragma once

#include "frame/ui/PDUIElement.h"

class PDLevelpackSelectionNavigationDisplay;
using PDLevelpackSelectionNavigationDisplayRef = std::shared_ptr<PDLevelpackSelectionNavigationDisplay>;

// One dot of the row. Its look depends only on whether it is picked and on the kind of device; the
// row decides which dot that is.
class PDLevelpackSelectionNavigationDisplayDot final : public PDUIElement {
public:
    static constexpr const char* kFrame = "levelpack_navigation_dot.png";
    // Out of 255: a picked dot is about 84 percent opaque, the others about half.
    static constexpr uint8_t kPickedOpacity = 214;
    static constexpr uint8_t kUnpickedOpacity = 127;
    static constexpr float kTabletPickedScale = 0.75f, kPhonePickedScale = 1.0f;
    // On both kinds of device an unpicked dot has 0.64 of the picked size: 0.48 / 0.75 and 0.64 /
    // 1.0.
    static constexpr float kTabletUnpickedScale = 0.48f, kPhoneUnpickedScale = 0.64f;
    static constexpr float kSeconds = 0.3f;

    static std::shared_ptr<PDLevelpackSelectionNavigationDisplayDot> dot();
    void pick();
    void unpick();
    bool isPicked() const { return m_picked; }

    std::string className() const override { return "PDLevelpackSelectionNavigationDisplayDot"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void animateTo(uint8_t opacity, float scale);
    bool m_picked = false;
};

// Owns the dots as child nodes and stores only their number, not which page is picked; each dot
// knows that for itself.
class PDLevelpackSelectionNavigationDisplay final : public PDUIElement {
public:
    // Distance between the centres of neighbouring dots.
    static constexpr float kTabletSpacing = 28, kPhoneSpacing = 16;

    static PDLevelpackSelectionNavigationDisplayRef navigationDisplay();

    void createPagesDotsForNumberOfPages(unsigned n);
    void pickPage(unsigned page);
    void clear();
    unsigned pagesCount() const { return m_pagesCount; }

    std::string className() const override { return "PDLevelpackSelectionNavigationDisplay"; }

private:
    // Set when a row is built and zeroed by clear(). It bounds the tags that pickPage() goes
    // through.
    unsigned m_pagesCount = 0;
};
