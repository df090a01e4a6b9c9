/*
 * Keeps the current and the previous position of a finger in both coordinate spaces; they start
 * out equal, so the first delta is zero.
 */
#include "engine/director/Touch.h"

namespace engine {

Touch::Touch(int id, const Point& locationInView, const Point& location)
    : m_id(id),
      m_locationInView(locationInView),
      m_previousLocationInView(locationInView),
      m_location(location),
      m_previousLocation(location) {}

void Touch::moveTo(const Point& locationInView, const Point& location) {
    // Saved before the overwrite, or the delta would be lost.
    m_previousLocationInView = m_locationInView;
    m_previousLocation = m_location;
    m_locationInView = locationInView;
    m_location = location;
}

}  // namespace engine
