// Picture sizes from PNG and JPEG headers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/resources/ImageHeader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = -1;
    int height = -1;
    if (engine::readImageSize(data, size, width, height) && (width <= 0 || height <= 0)) {
        std::fprintf(stderr, "image_header_fuzzer: accepted size %dx%d\n", width, height);
        std::abort();
    }
    return 0;
}
