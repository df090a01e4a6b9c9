/*
 * Moves text across JNI in both directions. Towards Java, UTF-8 is decoded here and passed on as
 * UTF-16, because NewStringUTF expects a modified UTF-8 that writes characters beyond U+FFFF
 * differently. From Java, the string's own getBytes does the encoding. Failures clear the pending
 * exception, so the caller can go on using the environment.
 */
#include "platform/JniText.h"

#include <cstdint>
#include <vector>

namespace platform {

std::u16string JniText::utf16FromUtf8(const std::string& text) {
    std::u16string out;
    // UTF-8 never needs more UTF-16 units than it has bytes, so this is enough room.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int need = 0;
        uint32_t cp = 0;
        // Range allowed for the next continuation byte; some lead bytes narrow it for the byte
        // right after them.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        // 0xC0 and 0xC1 could start only overlong forms, so they fall through to the replacement,
        // as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            cp = lead & 0x0Fu;
            if (lead == 0xE0) lo = 0xA0;  // overlong
            if (lead == 0xED) hi = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            cp = lead & 0x07u;
            if (lead == 0xF0) lo = 0x90;  // overlong
            if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The longest valid start of a sequence counts as one bad character.
        size_t j = i + 1;
        int got = 0;
        while (got < need && j < n) {
            const unsigned char next = static_cast<unsigned char>(text[j]);
            if (next < lo || next > hi) break;
            cp = (cp << 6) | (next & 0x3Fu);
            // The narrowed range holds for the second byte only.
            lo = 0x80;
            hi = 0xBF;
            ++got;
            ++j;
        }
        // Decoding resumes at the byte that broke the sequence: E2 82 41 gives one U+FFFD and then
        // 'A'.
        i = j;
        if (got < need) {
            out.push_back(0xFFFD);
        } else if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

jstring JniText::newString(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = utf16FromUtf8(utf8);
    std::vector<jchar> chars(units.begin(), units.end());
    jstring result = env->NewString(chars.data(), static_cast<jsize>(chars.size()));
    if (!result || env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return result;
}

// The output is emptied first, so it holds no old text when the result is TooLong or Failed.
JniText::Bytes JniText::bytesOf(JNIEnv* env, jstring text, const char* charset, size_t maxBytes, std::string& out) {
    out.clear();
    if (!text) return Bytes::Ok;
    // Every character takes at least one byte.
    if (static_cast<size_t>(env->GetStringLength(text)) > maxBytes) return Bytes::TooLong;

    jclass stringClass = env->GetObjectClass(text);
    jmethodID getBytes = stringClass ? env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B") : nullptr;
    if (stringClass) env->DeleteLocalRef(stringClass);
    if (!getBytes) {
        env->ExceptionClear();
        return Bytes::Failed;
    }
    jstring charsetName = env->NewStringUTF(charset);
    if (!charsetName) {
        env->ExceptionClear();
        return Bytes::Failed;
    }
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charsetName));
    env->DeleteLocalRef(charsetName);
    if (env->ExceptionCheck() || !bytes) {
        env->ExceptionClear();
        if (bytes) env->DeleteLocalRef(bytes);
        return Bytes::Failed;
    }
    const jsize length = env->GetArrayLength(bytes);
    Bytes result = Bytes::Ok;
    // The check on the character count cannot see the encoded size: with a limit of 5, three
    // characters of three bytes each pass it and are refused here at 9.
    if (static_cast<size_t>(length) > maxBytes) {
        result = Bytes::TooLong;
    } else {
        out.resize(static_cast<size_t>(length));
        if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(&out[0]));
    }
    env->DeleteLocalRef(bytes);
    return result;
}

}  // namespace platform
