// Plays a level the way a player would: it reads each group's pose, then
// drags with one finger to tilt the picture upright and twists with two
// fingers to turn it straight, through the touch dispatcher, until the level
// is won. In Pro it works group by group, selecting each with the level's own
// group toggle.
#pragma once

#include "PlayTestWorld.h"
#include "play/puzzle/GameLevel.h"

#include <functional>

namespace playtest {

class PlayRobot final {
public:
    PlayRobot(PlayTestWorld& world, play::GameLevel& level) : m_world(world), m_level(level) {}

    // Called after every frame the robot runs.
    std::function<void()> onFrame;

    // Waits until the level is shown, then solves it; false when it was not
    // completed within `maxFrames`.
    bool play(int maxFrames = 20000);

    // The group's on-screen rotation: spin times orientation.
    static engine::Mat4 onScreen(const play::Plandrel& group);

    int strokes() const { return m_strokes; }
    int twists() const { return m_twists; }
    int markerSpins() const { return m_markerSpins; }
    // In Normal, wait for the rotate hint and spin with one finger from the
    // marker instead of twisting with two.
    void preferMarkerSpin(bool on) { m_preferMarker = on; }

private:
    // One stroke or twist toward the solved pose of group `index`; false when
    // that group is already close enough.
    bool correct(std::size_t index);
    void drag(engine::Vec2 viewDelta);
    void twist(float viewRadians);
    void spinFromMarker(float viewRadians);
    void run(int frames);

    PlayTestWorld& m_world;
    play::GameLevel& m_level;
    int m_budget = 0;
    int m_strokes = 0;
    int m_twists = 0;
    int m_markerSpins = 0;
    bool m_preferMarker = false;
};

} // namespace playtest
