// Picture sizes from PNG and JPEG headers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "engine/resources/ImageHeader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

namespace {

void check(const uint8_t* data, size_t size) {
    int width = -1;
    int height = -1;
    if (engine::readImageSize(data, size, width, height) && (width <= 0 || height <= 0)) {
        std::fprintf(stderr, "image_header_fuzzer: accepted size %dx%d\n", width, height);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size);
    // Mutations almost never keep the PNG header's CRC right: check the
    // header once more with its CRC made to fit, so what lies behind it is
    // reached too.
    if (size >= 33) {
        std::vector<uint8_t> fixed(data, data + size);
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), fixed.data() + 12, 17);
        for (int i = 0; i < 4; ++i) fixed[29 + i] = uint8_t(crc >> (24 - 8 * i));
        check(fixed.data(), fixed.size());
    }
    return 0;
}
