#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Value.h"

namespace engine {

// A named group of map objects. Each object is a dictionary with "name",
// "type", "x", "y", "width" and "height" (whole pixels; "x" and "y" are the
// lower-left corner in the map's y-up space: the map's height in pixels minus
// the object's y minus its height), "gid" for a tile object, "points" or
// "polylinePoints" (lists of {"x","y"} relative to the object, as written),
// and the object's own properties merged in.
class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create();

    const std::string& getGroupName() const { return m_groupName; }
    void setGroupName(const std::string& name) { m_groupName = name; }
    const Point& getPositionOffset() const { return m_positionOffset; }
    void setPositionOffset(const Point& offset) { m_positionOffset = offset; }
    const ValueMap& getProperties() const { return m_properties; }
    ValueMap& getProperties() { return m_properties; }
    // The group's property, or the null value.
    const Value& propertyNamed(const std::string& name) const;

    const ValueVector& getObjects() const { return m_objects; }
    ValueVector& getObjects() { return m_objects; }
    // First object of that name; null when there is none.
    const ValueMap* objectNamed(const std::string& name) const;
    // The same as a copy, empty when there is none.
    ValueMap getObject(const std::string& name) const;

protected:
    TMXObjectGroup() = default;

private:
    std::string m_groupName;
    Point m_positionOffset;
    ValueMap m_properties;
    ValueVector m_objects;
};

}  // namespace engine
