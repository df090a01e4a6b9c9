/*
 * Moves a level's battle set-up between JSON and records at three nested levels: the set-up, its
 * waves and their spawn groups. Decoding from a value tree gives true in any case; the two text
 * forms pass on the result of JsonField::decodeText instead.
 */
#include "game/core/records/game_data.h"

#include <cstring>

bool game_data::_class_wave::_class_enem::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

Json::Value game_data::_class_wave::_class_enem::encode() const { return JsonField::encode(*this); }

bool game_data::_class_wave::_class_enem::operator==(const _class_enem& other) const {
    return JsonField::equal(*this, other);
}

bool game_data::_class_wave::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

Json::Value game_data::_class_wave::encode() const { return JsonField::encode(*this); }

bool game_data::_class_wave::operator==(const _class_wave& other) const { return JsonField::equal(*this, other); }

bool game_data::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool game_data::decode(const std::string& text) {
    return JsonField::decodeText(text.data(), text.data() + text.size(), *this);
}

// A null text becomes an empty null range, because std::strlen must not be given null; otherwise
// the range ends before the terminating NUL.
bool game_data::decode(const char* text) {
    return JsonField::decodeText(text, text ? text + std::strlen(text) : nullptr, *this);
}

Json::Value game_data::encode() const { return JsonField::encode(*this); }

bool game_data::operator==(const game_data& other) const { return JsonField::equal(*this, other); }
