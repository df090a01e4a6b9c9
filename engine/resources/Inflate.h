#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Decompresses a whole zlib or gzip stream (told apart by its header).
// False when the stream is broken, truncated, or would grow past maxOutput;
// tooLarge, when given, tells the last case apart.
bool inflateBytes(const uint8_t* data, size_t length, std::vector<uint8_t>& out, size_t maxOutput = 64u * 1024u * 1024u,
                  bool* tooLarge = nullptr);

}  // namespace engine
