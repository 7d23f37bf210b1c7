// One finger on the view: where it is, where it was last, where it began.
#pragma once

#include "engine/base/Math.h"

#include <memory>
#include <vector>

namespace engine {

class Touch;
using TouchRef = std::shared_ptr<Touch>;
using TouchSet = std::vector<TouchRef>;

class Touch final {
public:
    // Locations in window points, origin bottom-left.
    Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    static TouchRef create(int id, Vec2 location) { return std::make_shared<Touch>(id, location); }

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    // The same points with the origin at the top-left, as the window reports them.
    Vec2 getLocationInView(float viewHeight) const { return {m_location.x, viewHeight - m_location.y}; }
    Vec2 getPreviousLocationInView(float viewHeight) const { return {m_previous.x, viewHeight - m_previous.y}; }

    // A new location: the current one becomes the previous one.
    void moveTo(Vec2 location)
    {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location, m_previous, m_start;
};

// What a handler learns besides its touches: every touch now on the view.
struct TouchEvent {
    TouchSet allTouches;
};

} // namespace engine
