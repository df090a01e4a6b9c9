// Inputs the fuzzer turned up, and the size limits of a map.
#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/Base64.h"
#include "engine/resources/TMXMapInfo.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::RefPtr;
using engine::TMXMapInfo;
using engine::Value;
using engine::ValueMap;

// Uses the fixture for a clean engine state; the maps themselves are built as strings in the
// tests.
class TMXMapInfoRegressionTest : public restest::ResourceTest {};

// base64 of the zlib stream of `size` zero bytes.
std::string zlibZeros(size_t size) {
    const std::vector<uint8_t> raw(size, 0);
    // compressBound() gives the worst-case size for the buffer. compress() then overwrites
    // packedSize with the real length, which is why the encoding below uses it and not
    // packed.size().
    uLongf packedSize = compressBound(uLong(size));
    std::vector<uint8_t> packed(packedSize);
    EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), uLong(size)), Z_OK);
    return engine::base64Encode(packed.data(), packedSize);
}

// The byte count is separate from width and height so that a test can declare one size and supply
// data for another. Matching data takes four bytes a tile: width * height * 4.
std::string zlibLayer(const std::string& name, int width, int height, size_t bytes) {
    return "<layer name='" + name + "' width='" + std::to_string(width) + "' height='" + std::to_string(height) +
           "'><data encoding='base64' compression='zlib'>" + zlibZeros(bytes) + "</data></layer>";
}

// A missing group or object gives a shared empty map, so the caller's value checks fail instead of
// a null pointer being read. Otherwise the reference points into the map, which has to outlive it.
const ValueMap& objectNamed(TMXMapInfo* map, const char* group, const char* name) {
    static const ValueMap kNone;
    const engine::TMXObjectGroup* objects = map->objectGroupNamed(group);
    const ValueMap* object = objects ? objects->objectNamed(name) : nullptr;
    return object ? *object : kNone;
}

// Points of a polyline or polygon that are no finite number (or lie beyond a
// billion pixels) were converted to int as they stood, which is undefined
// (on x86 they came out as INT_MIN).
TEST_F(TMXMapInfoRegressionTest, PointsThatAreNoNumberOfPixelsBecomeZero) {
    // Covers not-a-number, infinity and finite values that are too large, with one ordinary point
    // between them.
    const std::string xml =
        "<map width='2' height='2' tilewidth='32' tileheight='32'><objectgroup name='g'>"
        "<object name='line' x='0' y='0'><polyline points='nan,1e300 5,6 -inf,-3e9'/></object>"
        "<object name='shape' x='0' y='0'><polygon points='1e10,7'/></object>"
        "</objectgroup></map>";
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "");
    ASSERT_TRUE(map);
    const engine::ValueVector& line =
        engine::valueForKey(objectNamed(map.get(), "g", "line"), "polylinePoints").asValueVector();
    // Bad points are set to zero, not dropped, so the points after them keep their index.
    ASSERT_EQ(line.size(), 3u);
    const int expected[3][2] = {{0, 0}, {5, 6}, {0, 0}};
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(engine::valueForKey(line[i].asValueMap(), "x").asInt(), expected[i][0]) << i;
        EXPECT_EQ(engine::valueForKey(line[i].asValueMap(), "y").asInt(), expected[i][1]) << i;
    }
    const engine::ValueVector& shape =
        engine::valueForKey(objectNamed(map.get(), "g", "shape"), "points").asValueVector();
    ASSERT_EQ(shape.size(), 1u);
    // Coordinates are judged one by one: 1e10 becomes 0 while the 7 beside it is kept.
    EXPECT_EQ(engine::valueForKey(shape[0].asValueMap(), "x").asInt(), 0);
    EXPECT_EQ(engine::valueForKey(shape[0].asValueMap(), "y").asInt(), 7);
}

// A group offset beyond int range was converted to int as it stood, and the
// sums of offset, position and height could overflow int.
TEST_F(TMXMapInfoRegressionTest, HugeOffsetsAndPositionsStayWithinInt) {
    const std::string xml =
        "<map width='1' height='1' tilewidth='32' tileheight='32'>"
        "<objectgroup name='far' offsetx='1e30' offsety='nan'><object name='a' x='7' y='3'/></objectgroup>"
        "<objectgroup name='edge' offsetx='1e9' offsety='-1e9'>"
        "<object name='b' x='1e9' y='-1e9' height='-1e9'/></objectgroup>"
        "</map>";
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "");
    ASSERT_TRUE(map);
    const ValueMap& a = objectNamed(map.get(), "far", "a");
    // Both offsets of this group are unusable and count as 0, leaving the object's own x of 7.
    EXPECT_EQ(engine::valueForKey(a, "x").asInt(), 7);
    // y is turned to run upwards from the bottom of the map: one row of 32 pixels, less the
    // object's y of 3 and its height of 0, gives 29.
    EXPECT_EQ(engine::valueForKey(a, "y").asInt(), 32 - 3);
    const ValueMap& b = objectNamed(map.get(), "edge", "b");
    // Position and offset add up to 1e9 + 1e9, which still fits in an int and must come out exact.
    EXPECT_EQ(engine::valueForKey(b, "x").asInt(), 2000000000);
    // The same flip: 32 - (-1e9 - 1e9) - (-1e9) is 3000000032, above INT_MAX, so the result stops
    // at that limit instead of wrapping to a negative number.
    EXPECT_EQ(engine::valueForKey(b, "y").asInt(), INT_MAX);  // 32 + 2e9 + 1e9
}

TEST_F(TMXMapInfoRegressionTest, MapAndLayerSidesAreAtMost1024Tiles) {
    testsupport::LogCapture log;
    // One side too long is enough to refuse the whole map, even though it has just 1025 tiles. The
    // last argument is the name used in log messages.
    EXPECT_EQ(TMXMapInfo::createWithXML("<map width='1025' height='1' tilewidth='32' tileheight='32'/>", "", "wide"),
              nullptr);
    EXPECT_TRUE(log.contains("bad map size in wide: 1025x1 tiles of 32x32 (at most 1024 tiles a side)"));

    // The limit itself is allowed: a full layer of 1024 x 1024 tiles loads. An oversized layer is
    // left out on its own and the map around it survives, unlike an oversized map.
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(
        "<map width='1024' height='1024' tilewidth='32' tileheight='32'>" +
            zlibLayer("full", 1024, 1024, 1024 * 1024 * 4) + zlibLayer("tall", 1, 1025, 1025 * 4) + "</map>",
        "", "big");
    ASSERT_TRUE(map);
    EXPECT_NE(map->layerNamed("full"), nullptr);
    EXPECT_EQ(map->layerNamed("tall"), nullptr);
    EXPECT_TRUE(log.contains("layer \"tall\" of big left out: bad size 1x1025 (at most 1024 tiles a side)"));
}

TEST_F(TMXMapInfoRegressionTest, LayersTogetherHoldAtMostFourMillionTiles) {
    testsupport::LogCapture log;
    std::string xml = "<map width='1024' height='1024' tilewidth='32' tileheight='32'>";
    // Four layers of 1048576 tiles make 4194304, exactly the total allowed, so the single tile of
    // the next layer is the first one too many.
    for (int i = 1; i <= 4; ++i) xml += zlibLayer("L" + std::to_string(i), 1024, 1024, 1024 * 1024 * 4);
    xml += zlibLayer("extra", 1, 1, 4) + "</map>";
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "", "layers");
    ASSERT_TRUE(map);
    // Layers accepted before the limit was reached stay in the map.
    EXPECT_EQ(map->getLayers().size(), 4u);
    EXPECT_EQ(map->layerNamed("extra"), nullptr);
    EXPECT_TRUE(log.contains("layer \"extra\" of layers left out: its 1 tiles would take the map past 4194304 tiles"));
}

// A small layer whose stream inflated to tens of megabytes was read whole
// before the tiles beyond its size were dropped.
TEST_F(TMXMapInfoRegressionTest, LayerDataInflatesToAtMostAFullSizeLayer) {
    testsupport::LogCapture log;
    // Both layers declare 2 x 2 tiles, which need 16 bytes. The first inflates to four bytes more
    // than 4194304 and the second to exactly that, so the limit is a fixed one and does not follow
    // from the declared size.
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML("<map width='2' height='2' tilewidth='32' tileheight='32'>" +
                                                           zlibLayer("bomb", 2, 2, 4 * 1024 * 1024 + 4) +
                                                           zlibLayer("fits", 2, 2, 4 * 1024 * 1024) + "</map>",
                                                       "", "bomb.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layerNamed("bomb"), nullptr);
    EXPECT_TRUE(log.contains("layer \"bomb\" of bomb.tmx left out: zlib data inflates past 4194304 bytes"));
    ASSERT_NE(map->layerNamed("fits"), nullptr);
    // The surplus data of an accepted layer is ignored: 1048576 tiles' worth was supplied and the
    // declared four are kept.
    EXPECT_EQ(map->layerNamed("fits")->tiles.size(), 4u);
}

}  // namespace
