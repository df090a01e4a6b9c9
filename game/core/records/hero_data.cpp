/*
 * Decodes the hero list from a value tree and a single hero from JSON text, and compares lists;
 * the pointer form turns null into an empty range before std::strlen could read it.
 */
#include "game/core/records/hero_data.h"

#include <cstring>

bool hero_data::_class_hero::decode(const std::string& text) {
    return JsonField::decodeText(text.data(), text.data() + text.size(), *this);
}

bool hero_data::_class_hero::decode(const char* text) {
    return JsonField::decodeText(text, text ? text + std::strlen(text) : nullptr, *this);
}

bool hero_data::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool hero_data::operator==(const hero_data& other) const { return JsonField::equal(*this, other); }
