// Where the picture sits in a window of any size: the largest rectangle of
// the picture's shape centred in the drawable (black bars where the shapes
// differ), and a pointer's window coordinates back to the picture's points.
#pragma once

#include "engine/base/Math.h"

namespace platform {

class WindowFit final {
public:
    WindowFit() = delete;

    // In drawable pixels, origin bottom-left (as GL's viewport takes it).
    static engine::Rect letterbox(engine::Size drawable, engine::Size picture);

    // A point in window coordinates (origin top-left) to picture points
    // (origin top-left); the window may count fewer units than the drawable
    // has pixels (high-density screens).
    static engine::Vec2 toPoints(engine::Vec2 window, engine::Size windowSize, engine::Size drawable, engine::Size picture);
};

} // namespace platform
