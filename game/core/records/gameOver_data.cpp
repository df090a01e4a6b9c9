/*
 * Fills the battle result and its nested attain, hero and item records from JSON and compares
 * them. The work is left to JsonField, which goes by the key lists in the header's fields()
 * templates. Each decode gives true whatever the value holds, so the result is no check of the
 * content.
 */
#include "game/core/records/gameOver_data.h"

bool gameOver_data::_class_attain::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool gameOver_data::_class_attain::operator==(const _class_attain& other) const {
    return JsonField::equal(*this, other);
}

bool gameOver_data::_class_hero::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool gameOver_data::_class_hero::operator==(const _class_hero& other) const { return JsonField::equal(*this, other); }

bool gameOver_data::_class_item::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool gameOver_data::_class_item::operator==(const _class_item& other) const { return JsonField::equal(*this, other); }

bool gameOver_data::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool gameOver_data::operator==(const gameOver_data& other) const { return JsonField::equal(*this, other); }
