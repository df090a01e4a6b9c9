#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

namespace platform {

// Moving text between the native side (UTF-8 or a code page's bytes) and
// Java strings.
class JniText {
public:
    enum class Bytes {
        Ok,
        TooLong,  // more than the limit; nothing copied
        Failed,   // the VM could not encode it (exception cleared)
    };

    // UTF-16 form of UTF-8 text. Each malformed sequence (stray or missing
    // continuation bytes, overlong forms, surrogates, beyond U+10FFFF)
    // becomes one U+FFFD, so text from outside never reaches the VM as
    // something it would reject.
    static std::u16string utf16FromUtf8(const std::string& text);

    // A new local reference to a Java string holding the text; null when the
    // VM cannot make it (exception cleared).
    static jstring newString(JNIEnv* env, const std::string& utf8);

    // The bytes of a Java string in a charset, as String.getBytes(charset)
    // gives them. A null string gives no bytes. Strings whose bytes would go
    // beyond maxBytes are refused before they are encoded in full.
    static Bytes bytesOf(JNIEnv* env, jstring text, const char* charset, size_t maxBytes, std::string& out);
};

}  // namespace platform
