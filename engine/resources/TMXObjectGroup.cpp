/*
 * Creates groups and searches their object dictionaries by name, from the front of the list.
 */
#include "engine/resources/TMXObjectGroup.h"

namespace engine {

TMXObjectGroup* TMXObjectGroup::create() {
    TMXObjectGroup* group = new TMXObjectGroup();
    group->autorelease();
    return group;
}

const Value& TMXObjectGroup::propertyNamed(const std::string& name) const { return valueForKey(m_properties, name); }

// An object without a "name" entry is passed over, even when the empty name is asked for;
// getObject turns the null into an empty map.
const ValueMap* TMXObjectGroup::objectNamed(const std::string& name) const {
    for (const Value& object : m_objects) {
        const ValueMap& map = object.asValueMap();
        auto found = map.find("name");
        if (found != map.end() && found->second.asString() == name) return &map;
    }
    return nullptr;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    const ValueMap* object = objectNamed(name);
    return object ? *object : ValueMap();
}

}  // namespace engine
