// The section-and-key reader on an in-memory file. The input's first line
// lists the lookups to run ("section" then "key" names, separated by "|"),
// the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/battle/stage/CReadIniFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Cuts the text at every separator and keeps empty pieces, so positions stay in step with the
// input: "a||b" gives "a", "" and "b". The result has at least one element, since empty text gives
// one empty string.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string queries = newline == std::string::npos ? input : input.substr(0, newline);
    std::string body = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    if (body.empty()) body.push_back('\n');  // fmemopen needs a non-empty buffer

    // The stream reads straight from the string's own storage, so body must outlive the file and
    // must not be resized while it is open.
    FILE* file = fmemopen(&body[0], body.size(), "rb");
    if (!file) return 0;
    {
        CReadIniFile ini(file, ";\n");
        // The bound runs one past the section count, so the first index out of range is asked for
        // as well; with no sections, index 0 is still tried.
        for (int i = 0; i < ini.GetSectionCount() + 1; ++i) ini.GetSectionNameByIndex(i);
        const std::vector<std::string> names = split(queries, '|');
        // Even positions choose a section and odd ones name a key in it: "a|x|b|y" goes to a,
        // reads x, goes to b, reads y. Names after the sixteenth are ignored, which bounds the
        // work for one input.
        for (size_t i = 0; i < names.size() && i < 16; ++i) {
            const char* name = names[i].c_str();
            if (i % 2 == 0) {
                ini.Go2Section(name);
                continue;
            }
            std::string text;
            int integer = 0;
            float real = 0;
            double wide = 0;
            int ints[4] = {0, 0, 0, 0};
            float floats[3] = {0, 0, 0};
            double doubles[2] = {0, 0};
            // One key is read as every type in turn, whatever its text looks like. The counts
            // passed to the array reads must match the local arrays: 4, 3 and 2.
            ini.ReadString(name, text);
            ini.ReadInt(name, &integer);
            ini.ReadFloat(name, &real);
            ini.ReadDouble(name, &wide);
            ini.ReadIntArray(name, ints, 4);
            ini.ReadFloatArray(name, floats, 3);
            ini.ReadDoubleArray(name, doubles, 2);
        }
        ini.CloseIniFile();
    }
    fuzzsupport::endOfInput();
    return 0;
}
