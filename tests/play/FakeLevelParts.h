// Recording stand-ins for a group and the turn marker, for the level's rules.
#pragma once

#include "play/puzzle/LevelGroup.h"
#include "play/puzzle/TurnMarkerControl.h"

#include <vector>

namespace playtest {

// Lets a test set by hand what the level's rules read and look up afterwards what the rules asked
// for. Queries answer straight from public fields, while commands add to counters or lists and
// mostly change nothing else, so rotateIn2DBy leaves rotation2DValue as it was.
class FakeGroup final : public play::LevelGroup {
public:
    float xy = 100, z = 0;
    bool loaded = true, upsideDown = false, hint = false;
    float rotation2DValue = 0;
    std::vector<float> spins;
    std::vector<engine::Vec2> speeds;
    int dimmIns = 0, dimmOuts = 0, hintsShown = 0;
    float timePassed = 0;

    bool isLoaded() const override { return loaded; }
    bool isInHintMode() const override { return hint; }
    float getDistanceToFinalPosition() const override { return xy; }
    float getDistanceToFinalZPosition() const override { return z; }
    bool isUpsideDownOrReversed() const override { return upsideDown; }
    float getRotation2D() const override { return rotation2DValue; }
    void rotateIn2DBy(float d) override { spins.push_back(d); }
    void setRotationSpeedX(float x, float y) override { speeds.push_back({x, y}); }
    void updateTime(float dt) override { timePassed += dt; }
    // Also switches isInHintMode() on, and it stays on until the test clears the field.
    void showHint() override { hint = true; ++hintsShown; }
    void dimmInPieces() override { ++dimmIns; }
    void dimmOutPieces() override { ++dimmOuts; }

    // Puts the group at its goal, with both distances zero and the right way up. The hint, loaded
    // and rotation fields keep their values.
    void place() { xy = 0; z = 0; upsideDown = false; }
};

// visible follows the last show or hide, but repeated calls are counted too. The additional hint
// has counters only and does not touch visible.
class FakeMarker final : public play::TurnMarkerControl {
public:
    bool visible = false;
    engine::Vec2 handle{512, 84};
    int shows = 0, hides = 0, additionalShows = 0, additionalHides = 0;
    float lastAngle = 0;

    bool isVisible() const override { return visible; }
    engine::Vec2 getHintPosition() const override { return handle; }
    void show() override { visible = true; ++shows; }
    void hide() override { visible = false; ++hides; }
    void showAdditionalHint() override { ++additionalShows; }
    void hideAdditionalHint() override { ++additionalHides; }
    void setPositionFromAngle(float degrees) override { lastAngle = degrees; }
};

} // namespace playtest
