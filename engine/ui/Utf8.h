#pragma once

#include <cstddef>
#include <string>

namespace engine {
namespace utf8 {

// Text of the input widgets is UTF-8. A malformed byte counts as one
// character of its own, so every byte belongs to exactly one character and
// cuts always fall between characters.

// Length in bytes of the character that starts at `pos` (1 for a malformed
// byte, 0 at or past the end).
size_t charLengthAt(const std::string& text, size_t pos);

size_t countChars(const std::string& text);

// The first `count` characters (the whole text when it is shorter).
std::string firstChars(const std::string& text, size_t count);

// The byte length of the longest run of whole characters at the start of
// the text that fits in `maxBytes`: a cut there never splits a character.
size_t fitBytes(const std::string& text, size_t maxBytes);

// The text without its last character, and that character.
std::string dropLastChar(const std::string& text, std::string* removed = nullptr);

// One `mask` per character, as a password field shows its text.
std::string maskChars(const std::string& text, const std::string& mask = "*");

}  // namespace utf8
}  // namespace engine
