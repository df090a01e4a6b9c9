#include "game/core/records/JsonField.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Integers are told apart by the stored type: jsoncpp also calls an integral
// real such as 3.0 "Int64", which the wire records must not take.
bool isJsonInteger(const Json::Value& value) {
    const Json::ValueType type = value.type();
    return type == Json::intValue || type == Json::uintValue;
}

}  // namespace

bool JsonField::read(const Json::Value& value, long long& out) {
    if (!isJsonInteger(value) || !value.isInt64()) return false;
    out = value.asInt64();
    return true;
}

bool JsonField::read(const Json::Value& value, int& out) {
    if (!isJsonInteger(value) || !value.isInt64()) return false;
    const long long wide = value.asInt64();
    if (wide < INT_MIN || wide > INT_MAX) return false;
    out = static_cast<int>(wide);
    return true;
}

bool JsonField::read(const Json::Value& value, double& out) {
    switch (value.type()) {
    case Json::intValue: out = static_cast<double>(value.asInt64()); return true;
    case Json::uintValue: out = static_cast<double>(value.asUInt64()); return true;
    case Json::realValue: out = value.asDouble(); return true;
    default: return false;
    }
}

bool JsonField::read(const Json::Value& value, bool& out) {
    if (value.type() != Json::booleanValue) return false;
    out = value.asBool();
    return true;
}

bool JsonField::read(const Json::Value& value, std::string& out) {
    if (value.type() != Json::stringValue) return false;
    out = value.asString();
    return true;
}

Json::Value JsonField::write(long long value) { return Json::Value(static_cast<Json::Int64>(value)); }

Json::Value JsonField::write(int value) { return Json::Value(value); }

Json::Value JsonField::write(double value) { return Json::Value(value); }

Json::Value JsonField::write(bool value) { return Json::Value(value); }

Json::Value JsonField::write(const std::string& value) { return Json::Value(value); }

const Json::Value* JsonField::member(const Json::Value& object, const char* key) {
    if (!object.isObject() || key == nullptr) return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

bool JsonField::parse(const char* begin, const char* end, Json::Value& out) {
    if (begin == nullptr || end == nullptr || end < begin) return false;
    try {
        Json::CharReaderBuilder builder;
        builder["stackLimit"] = kStackLimit;
        builder["collectComments"] = false;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(begin, end, &root, &errors)) return false;
        out.swap(root);
        return true;
    } catch (...) {
        // jsoncpp throws when the nesting limit is passed.
        return false;
    }
}

std::string JsonField::styled(const Json::Value& value) {
    try {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "   ";
        builder["emitUTF8"] = true;
        builder["precision"] = 17;
        return Json::writeString(builder, value);
    } catch (...) {
        return std::string();
    }
}

void JsonField::printParseError() {
    std::fputs("parse err!\n", stdout);
    std::fflush(stdout);
}
