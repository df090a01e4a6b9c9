// One TMX layer in each data encoding. The first input byte picks the
// encoding, the next two the layer's width and height in tiles; the rest is
// the layer data:
//   0 XML     <tile gid> elements, one per whitespace-separated word
//   1 CSV     the bytes as the element's text
//   2 base64  the bytes, base64-encoded
//   3 zlib    the bytes, base64-encoded, read as a zlib stream
//   4 gzip    the bytes, base64-encoded, read as a gzip stream
//   5 base64 text  the bytes as the base64 text itself (with compression 6: zlib, 7: gzip)
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/Base64.h"
#include "engine/resources/TMXTiledMap.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TmxWalk.h"

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\0': break;  // not allowed in XML
        default: out.push_back(c);
        }
    }
    return out;
}

std::string xmlTiles(const std::string& payload) {
    std::string out;
    size_t pos = 0;
    while (pos < payload.size()) {
        const size_t start = payload.find_first_not_of(" \t\r\n", pos);
        if (start == std::string::npos) break;
        size_t end = payload.find_first_of(" \t\r\n", start);
        if (end == std::string::npos) end = payload.size();
        out += "<tile gid=\"" + escaped(payload.substr(start, end - start)) + "\"/>";
        pos = end;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int mode = data[0] % 8;
    const int width = 1 + data[1] % 64;
    const int height = 1 + data[2] % 64;
    const std::string payload(reinterpret_cast<const char*>(data + 3), size - 3);

    std::string attributes;
    std::string content;
    switch (mode) {
    case 0: content = xmlTiles(payload); break;
    case 1:
        attributes = " encoding=\"csv\"";
        content = escaped(payload);
        break;
    case 2: attributes = " encoding=\"base64\""; break;
    case 3: attributes = " encoding=\"base64\" compression=\"zlib\""; break;
    case 4: attributes = " encoding=\"base64\" compression=\"gzip\""; break;
    case 5:
        attributes = " encoding=\"base64\"";
        content = escaped(payload);
        break;
    case 6:
        attributes = " encoding=\"base64\" compression=\"zlib\"";
        content = escaped(payload);
        break;
    default:
        attributes = " encoding=\"base64\" compression=\"gzip\"";
        content = escaped(payload);
        break;
    }
    if (mode >= 2 && mode <= 4) content = engine::base64Encode(data + 3, size - 3);

    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    const std::string xml = "<map orientation=\"orthogonal\" width=\"" + w + "\" height=\"" + h +
                            "\" tilewidth=\"32\" tileheight=\"32\">"
                            "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
                            "<tile id=\"1\"><properties><property name=\"waypoint\" value=\"1\"/></properties></tile>"
                            "</tileset>"
                            "<layer name=\"Background\" width=\"" +
                            w + "\" height=\"" + h + "\"><data" + attributes + ">" + content + "</data></layer></map>";
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml, fuzzsupport::assetDir());
    fuzzsupport::walkMap(map);
    fuzzsupport::endOfInput();
    return 0;
}
