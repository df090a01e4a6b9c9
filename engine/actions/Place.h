#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace engine {

// Puts the target at a position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);

    void update(float t) override;

protected:
    Place() = default;

    Point m_position;
};

}  // namespace engine
