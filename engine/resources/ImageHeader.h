#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Pixel size from the header of a PNG or JPEG file; false when the bytes are
// neither or the header is broken.
bool readImageSize(const uint8_t* data, size_t length, int& width, int& height);

}  // namespace engine
