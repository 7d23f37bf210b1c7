// The credits' text column: the logo, the version, the rights notice, two
// links and the staff lists, stacked downwards from the logo and centred on
// x = 0. Steps are written in phone points; a tablet takes twice as much.
#pragma once

#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

class CreditsText;
using CreditsTextRef = std::shared_ptr<CreditsText>;

class CreditsText final : public engine::Sprite {
public:
    static constexpr float kDefaultSpace = 40;
    static constexpr float kEntrySpacing = 15;
    static constexpr float kLogoScale = 0.8f;
    static constexpr const char* kLogoFile = "game_logo.png";
    static constexpr const char* kVersionFormat = "v  %@ (%@)";

    // Every line is shrunk to fit the width (points).
    static CreditsTextRef create(float maxLineWidth);
    CreditsText() = default;
    void init(float maxLineWidth);

    // A title with texts below it, text k at k x spacing under the title.
    static engine::NodeRef createMultilineTextEntryWithTitle(const std::string& title, const std::string& titleFont,
                                                             const std::vector<std::string>& texts,
                                                             const std::string& textFont, float spacing);
    static engine::NodeRef createStaffEntryWithTitle(const std::string& title, const std::vector<std::string>& people);
    static engine::NodeRef createLinkEntryWithTitle(const std::string& title, const std::string& text);
    // One step down (phone points) from the previous entry.
    void addEntry(const engine::NodeRef& entry, float space = kDefaultSpace);
    // The entry's place with y doubled on a tablet.
    static void setPosition(engine::Node& entry, float x, float y);
    using engine::Sprite::setPosition;

    // "v  <short version> (<bundle version>)".
    static std::string versionText();

    float currentYPosition() const { return m_currentYPosition; }
    std::string className() const override { return "CreditsText"; }

private:
    // Shrinks every label under the node that is wider than the column and
    // sets each on whole pixels (the column's entries stand on whole points).
    void fitLines(engine::Node& node) const;

    float m_currentYPosition = 0;
    float m_maxLineWidth = 0;
};
