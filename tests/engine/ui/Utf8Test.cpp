/*
 * Checks that the UTF-8 helpers count, cut, drop and mask whole characters, and how they treat
 * malformed bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Utf8.h"

namespace {

namespace utf8 = engine::utf8;

TEST(Utf8Test, CountsCutsAndDropsWholeCharacters) {
    // Some literals are split because a \x escape takes every hex digit after it: \xAF followed
    // directly by b would be read as one escape.
    const struct {
        std::string text;
        size_t count;
        std::string firstTwo;
        std::string withoutLast;
    } cases[] = {
        {"", 0, "", ""},
        {"ab", 2, "ab", "a"},
        {"主公a", 3, "主公", "主公"},
        {"a\xF0\x9F\x8F\xAF"
         "b",
         3, "a\xF0\x9F\x8F\xAF", "a\xF0\x9F\x8F\xAF"},  // a four-byte character
        // Malformed bytes count one each and are never merged with neighbours.
        {"\xE4\xB8"
         "a",
         3, "\xE4\xB8", "\xE4\xB8"},
        {"\x80\x80", 2, "\x80\x80", "\x80"},
        {"a\xE4\xB8", 3, "a\xE4", "a\xE4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::countChars(c.text), c.count) << c.text;
        EXPECT_EQ(utf8::firstChars(c.text, 2), c.firstTwo) << c.text;
        EXPECT_EQ(utf8::dropLastChar(c.text), c.withoutLast) << c.text;
        EXPECT_EQ(utf8::maskChars(c.text), std::string(c.count, '*')) << c.text;
    }
    std::string removed;
    // The second argument is optional and receives the character cut off, all three bytes of it
    // here.
    EXPECT_EQ(utf8::dropLastChar("将军", &removed), "将");
    EXPECT_EQ(removed, "军");
}

}  // namespace
