// Whole TMX files. External tilesets resolve in the asset folder, which holds
// one ("marks.tsx").
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/TMXMapInfo.h"
#include "engine/resources/TMXTiledMap.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TmxWalk.h"

namespace {

// Loads the input as a complete map from memory and walks the result. Start-up writes this small
// tileset to the asset folder, the same folder createWithXML receives, so a map that refers to
// marks.tsx has a real file to find. It is written once and serves the inputs that follow.
const char kTileset[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tileset name=\"marks\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" columns=\"2\">\n"
    " <image source=\"tiles.png\" width=\"64\" height=\"64\"/>\n"
    " <tile id=\"0\"><properties><property name=\"start\" value=\"1\"/></properties></tile>\n"
    " <tile id=\"3\"><properties><property name=\"end\" value=\"1\"/></properties></tile>\n"
    "</tileset>\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    // The size leaves out the literal's closing zero byte, so the file ends at its last newline.
    fuzzsupport::writeFile(fuzzsupport::assetDir() + "marks.tsx", reinterpret_cast<const uint8_t*>(kTileset),
                           sizeof kTileset - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml, fuzzsupport::assetDir());
    fuzzsupport::walkMap(map);
    fuzzsupport::endOfInput();
    return 0;
}
