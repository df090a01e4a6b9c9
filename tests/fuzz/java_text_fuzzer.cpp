// Text that crosses the Java bridge: UTF-8 from the server turned into the
// VM's UTF-16, and a request path from the activity as the server client
// logs it (secrets masked) and quotes it into a query.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/core/server/HttpPost.h"
#include "platform/JniText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "java_text_fuzzer: %s\n", what);
    std::abort();
}

// UTF-8 of well-formed UTF-16; false on a lone surrogate.
bool utf8FromUtf16(const std::u16string& units, std::string& out) {
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

bool isSecretName(std::string name) {
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name.find("pwd") != std::string::npos || name.find("password") != std::string::npos ||
           name.find("token") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Every input gives well-formed UTF-16; text without replacements comes back whole.
    const std::u16string units = platform::JniText::utf16FromUtf8(text);
    std::string back;
    check(utf8FromUtf16(units, back), "lone surrogate in the UTF-16 text");
    if (units.find(u'\uFFFD') == std::u16string::npos) check(back == text, "valid UTF-8 changed on its way");

    // The logged form never shows a secret argument's value.
    const std::string masked = HttpPost::maskSecrets(text);
    const size_t query = masked.find('?');
    if (query != std::string::npos) {
        size_t start = query + 1;
        for (;;) {
            const size_t amp = masked.find('&', start);
            const std::string arg = masked.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            const size_t eq = arg.find('=');
            if (isSecretName(arg.substr(0, eq))) check(arg.substr(0, eq) + "=******" == arg, "secret left in the log");
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }

    // A quoted value holds only unreserved characters and %XX.
    const std::string quoted = HttpPost::encodeQueryValue(text);
    for (size_t i = 0; i < quoted.size(); ++i) {
        const char c = quoted[i];
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
        if (c == '%') {
            check(i + 2 < quoted.size() && std::isxdigit(static_cast<unsigned char>(quoted[i + 1])) &&
                      std::isxdigit(static_cast<unsigned char>(quoted[i + 2])),
                  "bad escape");
            i += 2;
        } else {
            check(plain, "reserved character left in a query value");
        }
    }
    fuzzsupport::endOfInput();
    return 0;
}
