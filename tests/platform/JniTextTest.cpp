/*
 * Checks three things on the native side of the Java bridge: converting UTF-8 to UTF-16, parsing
 * JNI class names and signatures, and installing the process-wide bridge pointer. The first two
 * are table-driven calls to static functions and need no Java VM. The last nests two recording
 * bridges and follows the pointer as each scope opens and closes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/JavaBridge.h"
#include "platform/JniJavaBridge.h"
#include "platform/JniText.h"
#include "tests/platform/RecordingJavaBridge.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
};

TEST(JniTextTest, Utf8BecomesUtf16AndMalformedSequencesBecomeReplacements) {
    // The count of U+FFFD is part of the contract. Bytes that cannot start or continue a valid
    // sequence get one each, so E0 80 AF gives three, while a valid prefix that breaks off, such
    // as E5 85, gives one in total. The literal in "cut before ascii" is split because \x85a would
    // be read as a single hex escape.
    const Utf8Case cases[] = {
        {"ascii", "/?ct=info&ac=get", u"/?ct=info&ac=get"},
        {"empty", "", u""},
        {"chinese", "\xE5\x85\x83\xE5\xAE\x9D", u"\u5143\u5b9d"},  // 元宝
        {"two byte", "\xC2\xA9", u"\u00a9"},
        {"four byte", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"highest", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"bad lead bytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond range", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut at end", "x\xE5\x85", u"x\uFFFD"},
        {"cut before ascii",
         "\xE5\x85"
         "a",
         u"\uFFFDa"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(platform::JniText::utf16FromUtf8(c.bytes), c.expected) << c.name;
    }
}

TEST(JniJavaBridgeTest, ClassNamesTakeJniFormAndSignaturesCountTheirStrings) {
    EXPECT_EQ(platform::JniJavaBridge::jniClassName("org.pelrova.ambertide/Ambertide"),
              "org/pelrova/ambertide/Ambertide");
    EXPECT_EQ(platform::JniJavaBridge::jniClassName("org/pelrova/ambertide/Ambertide"),
              "org/pelrova/ambertide/Ambertide");

    // Zero is a real answer for "()V", so -1 signals rejection: a return type other than void, a
    // parameter other than String, or a missing semicolon or parenthesis.
    struct {
        const char* signature;
        int strings;
    } const cases[] = {
        {"()V", 0},
        {"(Ljava/lang/String;)V", 1},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 4},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 5},
        {"()Z", -1},
        {"(I)V", -1},
        {"(Ljava/lang/String;I)V", -1},
        {"(Ljava/lang/String)V", -1},
        {"(Ljava/lang/String;", -1},
        {"", -1},
        {"V", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::JniJavaBridge::stringParameterCount(c.signature), c.strings) << c.signature;
    }
}

TEST(JavaBridgeTest, NoBridgeUntilOneIsSetAndTheScopeRestoresThePrevious) {
    // Holds only while no earlier test in the same process has left a bridge installed.
    EXPECT_EQ(platform::JavaBridge::get(), nullptr);
    testsupport::RecordingJavaBridge outer;
    {
        testsupport::RecordingJavaBridge::Installed installOuter(&outer);
        EXPECT_EQ(platform::JavaBridge::get(), &outer);
        // Declared before installInner, so the pointer is back on outer before this bridge is
        // destroyed.
        testsupport::RecordingJavaBridge inner;
        {
            testsupport::RecordingJavaBridge::Installed installInner(&inner);
            EXPECT_EQ(platform::JavaBridge::get(), &inner);
        }
        EXPECT_EQ(platform::JavaBridge::get(), &outer);
    }
    EXPECT_EQ(platform::JavaBridge::get(), nullptr);
}

}  // namespace
