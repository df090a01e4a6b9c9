#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen. The location is in the design space (points,
// y up, origin lower left); the location in view is the same point in window
// points (y down, origin upper left).
class Touch : public Ref {
public:
    Touch(int id, const Point& locationInView, const Point& location);

    int getID() const { return m_id; }

    Point getLocation() const { return m_location; }
    Point getPreviousLocation() const { return m_previousLocation; }
    Point getLocationInView() const { return m_locationInView; }
    Point getPreviousLocationInView() const { return m_previousLocationInView; }
    // Location minus previous location.
    Point getDelta() const { return m_location - m_previousLocation; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Point& locationInView, const Point& location);

private:
    int m_id;
    Point m_locationInView;
    Point m_previousLocationInView;
    Point m_location;
    Point m_previousLocation;
};

}  // namespace engine
