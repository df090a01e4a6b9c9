#pragma once

#include <cstddef>
#include <string>

#include "engine/resources/Value.h"

namespace engine {

// Reads XML property lists (dict, array, string, integer, real, true, false,
// date, data) into Values. Dates are kept as their text; data becomes bytes.
// Integers are decimal or "0x" hexadecimal; one that does not fit a signed
// 64-bit integer (writers emit up to 2^64 - 1) is kept as the nearest real.
// A file that is missing, is not well-formed XML or breaks the plist layout
// gives the null value and one log line; nothing is read partly.
class PlistReader {
public:
    // Through the file utilities' search paths.
    static Value readFile(const std::string& filename);
    // name is only used in log lines.
    static Value readBytes(const char* data, size_t length, const std::string& name = "<memory>");
    static Value readString(const std::string& text, const std::string& name = "<memory>");

    // The root dictionary, empty when the file cannot be read or its root is not a dictionary.
    static ValueMap dictionaryFromFile(const std::string& filename);
    static ValueMap dictionaryFromString(const std::string& text, const std::string& name = "<memory>");
    // The root list, empty when the file cannot be read or its root is not a list.
    static ValueVector arrayFromFile(const std::string& filename);
};

}  // namespace engine
