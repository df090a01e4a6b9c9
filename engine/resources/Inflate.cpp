/*
 * Unpacks a compressed stream through a fixed buffer on the stack, appending each filled part to
 * the result. The loop runs until zlib reports the end of the stream, an error occurs or the limit
 * is reached. On failure the result is emptied, so no partial data reaches the caller.
 */
#include "engine/resources/Inflate.h"

#include <zlib.h>

#include <cstring>

namespace engine {

bool inflateBytes(const uint8_t* data, size_t length, std::vector<uint8_t>& out, size_t maxOutput) {
    out.clear();
    if (!data || length == 0) return false;

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 window bits, +32: detect a zlib or a gzip header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;

    stream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(data));
    stream.avail_in = static_cast<uInt>(length);

    uint8_t chunk[16384];
    int status = Z_OK;
    bool ok = true;
    while (status != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            ok = false;
            break;
        }
        const size_t produced = sizeof chunk - stream.avail_out;
        // Checked before the append, so the result does not grow past maxOutput even for a small
        // input that expands enormously.
        if (out.size() + produced > maxOutput) {
            ok = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            ok = false;  // input ended before the stream did
            break;
        }
    }
    // Reached on success and on every break from the loop, so zlib's internal state is freed in
    // each case.
    inflateEnd(&stream);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
