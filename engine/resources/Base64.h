#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Standard base64 (RFC 4648 alphabet, '=' padding). Whitespace between the
// characters is skipped; any other stray character makes the text invalid.
bool base64Decode(const std::string& text, std::vector<uint8_t>& out);
std::string base64Encode(const uint8_t* data, size_t length);

}  // namespace engine
