// Fitting checks for the play screens' texts over the shipped art: boxes in
// window points, the size a text is drawn at, and a game world on any device
// profile in any language that reads that profile's own edition of the art.
#pragma once

#include "GameWorld.h"

#include "fakes/NodeBoxes.h"

#include "engine/nodes/LabelBMFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace playtest {

inline constexpr const char* kProfiles[] = {"tablet", "tablet-retina", "phone", "phone-retina", "phone-568"};
// The smallest readable text, in window points.
inline constexpr float kPhoneMinimum = 9, kTabletMinimum = 12;
// Half a point of slack for rounding.
inline constexpr float kSlack = 0.5f;

// A node's box (or a rectangle in its space) in window points.
using fakes::windowBox;
// The glyphs a label draws, in window points.
engine::Rect letters(const engine::LabelBMFont& label);
using fakes::describe;
using fakes::inside;
// The text's size in window points: the font's size at the label's scale.
float points(const engine::LabelBMFont& label);

class TextFitTest : public ::testing::Test {
protected:
    // A game world on the profile, reading the profile's own edition of the art.
    void use(const char* profile, const char* language);
    void TearDown() override;
    engine::Rect window() const;

    std::unique_ptr<GameWorld> m_world;
    float m_minimum = 0;
};

} // namespace playtest
