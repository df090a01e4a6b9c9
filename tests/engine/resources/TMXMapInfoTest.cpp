/*
 * Exercises the TMX parser by loading small map files or inline XML into a TMXMapInfo and querying
 * the result. The same 6 by 4 map, stored in several layer encodings, has to come out identical,
 * and the table of GIDs below is the reference for its Background layer. The remaining tests cover
 * lookups outside the grid, properties, object coordinates and damaged input. Damage to one layer
 * costs only that layer, while damage to the map itself gives null. A LogCapture has to be created
 * before the map is loaded, because the messages are read back from it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/TMXMapInfo.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::RefPtr;
using engine::TMXLayerInfo;
using engine::TMXMapInfo;

// Indexed as [row][column], with row 0 at the top of the map. The values are plain GIDs without
// flip bits: cell (0, 2) is 5 here although its stored tile is also flipped. The 0 in the last
// corner is an empty cell.
const uint32_t kBackground[4][6] = {
    {1, 2, 2, 2, 1, 1},
    {1, 1, 1, 2, 1, 3},
    {5, 2, 2, 2, 1, 1},
    {1, 1, 1, 2, 6, 0},
};

class TMXMapInfoTest : public restest::ResourceTest {};

// The parameter is the file name handed to TMXMapInfo::create, so adding an encoding needs only
// another name in the list below.
class TMXEncodingTest : public restest::ResourceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TMXEncodingTest, EveryEncodingGivesTheSameMap) {
    testsupport::LogCapture log;
    RefPtr<TMXMapInfo> map = TMXMapInfo::create(GetParam());
    ASSERT_TRUE(map) << GetParam();
    // The streamed text is evaluated only when the check fails, so lines()[0] is not touched while
    // the log is empty.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];

    EXPECT_EQ(map->getOrientation(), TMXMapInfo::Orientation::Orthogonal);
    EXPECT_EQ(map->getMapSize(), engine::Size(6, 4));
    EXPECT_EQ(map->getTileSize(), engine::Size(32, 32));
    // These two size checks have to be ASSERTs: the lines after them index the second tileset and
    // would read past the end otherwise.
    ASSERT_EQ(map->getLayers().size(), 2u);
    ASSERT_EQ(map->getTilesets().size(), 2u);
    // The first tileset therefore covers GIDs 1 to 4.
    EXPECT_EQ(map->getTilesets()[1]->firstGid, 5u);
    EXPECT_EQ(map->getTilesets()[1]->name, "marks");

    TMXLayerInfo* background = map->layerNamed("Background");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->visible);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(background->tileGIDAt(x, y), kBackground[y][x]) << x << "," << y;
    }
    // Flip bits are kept apart from the GID.
    uint32_t flags = 0;
    EXPECT_EQ(background->tileGIDAt(0, 2, &flags), 5u);
    EXPECT_EQ(flags, uint32_t(engine::kTMXTileHorizontalFlag));
    EXPECT_EQ(background->tileGIDAt(3, 3, &flags), 2u);
    EXPECT_EQ(flags, uint32_t(engine::kTMXTileVerticalFlag | engine::kTMXTileDiagonalFlag));
    // flags still holds the bits of the previous tile here. The expected 0 shows that the lookup
    // overwrites the variable instead of adding bits to it.
    EXPECT_EQ(background->tileGIDAt(1, 0, &flags), 2u);
    EXPECT_EQ(flags, 0u);

    // A layer hidden in the file is still parsed and can be read; only its visible flag differs.
    // Its GIDs 7 and 8 come from the second tileset, as local ids 2 and 3.
    TMXLayerInfo* way = map->layerNamed("way1");
    ASSERT_NE(way, nullptr);
    EXPECT_FALSE(way->visible);
    EXPECT_FLOAT_EQ(way->opacity, 0.5f);
    EXPECT_EQ(way->tileGIDAt(0, 1), 7u);
    EXPECT_EQ(way->tileGIDAt(3, 3), 8u);
    EXPECT_EQ(map->layerNamed("way2"), nullptr);
}

// Runs the whole comparison once per file. The last file lies in a subfolder and has to give the
// same result as the ones beside the others.
INSTANTIATE_TEST_SUITE_P(Encodings, TMXEncodingTest,
                         ::testing::Values("map_xml.tmx", "map_csv.tmx", "map_base64.tmx", "map_zlib.tmx",
                                           "map_gzip.tmx", "maps/map_external.tmx"));

TEST_F(TMXMapInfoTest, LookupsOutsideTheMapGiveZero) {
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("map_zlib.tmx");
    ASSERT_TRUE(map);
    TMXLayerInfo* background = map->layerNamed("Background");
    ASSERT_NE(background, nullptr);
    // Each coordinate has to be checked by itself, not just the computed index: (6, 0) would give
    // 0 * 6 + 6 = 6, which is the valid cell (0, 1). The extreme values would overflow an int if
    // the index were multiplied out before the check. The smallest int is written as a subtraction
    // because 2147483648 alone does not fit an int.
    const int outside[][2] = {{-1, 0},         {0, -1},        {6, 0}, {0, 4}, {6, 4}, {-2147483647 - 1, 0},
                              {2147483647, 3}, {0, 2147483647}};
    for (const auto& c : outside) {
        // Starts at a value that is not a result, so a lookup that returns early without clearing
        // the flags is noticed.
        uint32_t flags = 99;
        EXPECT_EQ(background->tileGIDAt(c[0], c[1], &flags), 0u) << c[0] << "," << c[1];
        EXPECT_EQ(flags, 0u);
    }
    EXPECT_EQ(background->tileGIDAt(5, 3), 0u);  // an empty cell inside the map is 0 too
    EXPECT_EQ(background->tileGIDAt(4, 3), 6u);
}

TEST_F(TMXMapInfoTest, TileMapAndLayerProperties) {
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("map_csv.tmx");
    ASSERT_TRUE(map);
    const engine::ValueMap* road = map->propertiesForGID(2);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(engine::valueForKey(*road, "waypoint").asInt(), 1);
    // A flipped GID has the same properties as the plain one.
    EXPECT_EQ(map->propertiesForGID(2 | engine::kTMXTileVerticalFlag), road);

    const engine::ValueMap* site = map->propertiesForGID(3);
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(engine::valueForKey(*site, "buildable").asBool());
    // Line breaks inside a property's text have to survive parsing.
    EXPECT_EQ(engine::valueForKey(*site, "note").asString(), "two\nlines");
    EXPECT_EQ(site->count("waypoint"), 0u);

    // Second tileset: local ids count from its first GID.
    ASSERT_NE(map->propertiesForGID(5), nullptr);
    // Local id 5 - 5 = 0 in the second tileset; GID 8 below is local id 3.
    EXPECT_EQ(map->propertiesForGID(5)->count("start"), 1u);
    ASSERT_NE(map->propertiesForGID(8), nullptr);
    EXPECT_EQ(map->propertiesForGID(8)->count("end"), 1u);

    // 0 means no tile, 1, 4 and 6 are tiles without properties, and 9999 lies beyond the tiles in
    // use. They all give a null pointer, not an empty map, so callers have to check before
    // dereferencing.
    for (uint32_t none : {0u, 1u, 4u, 6u, 9999u}) EXPECT_EQ(map->propertiesForGID(none), nullptr) << none;

    EXPECT_EQ(map->propertyNamed("title").asString(), "test field");
    EXPECT_EQ(map->propertyNamed("waves").asInt(), 3);
    EXPECT_TRUE(map->propertyNamed("absent").isNull());
    EXPECT_EQ(engine::valueForKey(map->layerNamed("Background")->properties, "kind").asString(), "road");

    EXPECT_EQ(map->tilesetForGID(4)->name, "ground");
    EXPECT_EQ(map->tilesetForGID(6)->name, "marks");
    EXPECT_EQ(map->tilesetForGID(0), nullptr);
    // GID 4 is local id 3. With two tiles per row that is column 3 % 2 = 1 and row 3 / 2 = 1,
    // hence the offset (32, 32).
    EXPECT_EQ(map->getTilesets()[0]->rectForGID(4), engine::Rect(32, 32, 32, 32));
    EXPECT_EQ(map->getTilesets()[0]->sourceImagePath, "tiles.png");
}

TEST_F(TMXMapInfoTest, ObjectsAreInYUpWholePixels) {
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("map_base64.tmx");
    ASSERT_TRUE(map);
    const int mapHeight = 4 * 32;

    engine::TMXObjectGroup* objects = map->objectGroupNamed("objects");
    ASSERT_NE(objects, nullptr);
    const engine::ValueMap* end = objects->objectNamed("end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(engine::valueForKey(*end, "x").asInt(), 160);
    EXPECT_EQ(engine::valueForKey(*end, "y").asInt(), mapHeight - 32);

    // y up: map height - y - height.
    const engine::ValueMap castle = objects->getObject("castle");
    EXPECT_EQ(engine::valueForKey(castle, "x").asInt(), 64);
    // The object's top edge is 16 below the top of the map, so its lower edge is at 128 - 16 - 24
    // = 88 from the bottom.
    EXPECT_EQ(engine::valueForKey(castle, "y").asInt(), mapHeight - 16 - 24);
    EXPECT_EQ(engine::valueForKey(castle, "width").asInt(), 32);
    EXPECT_EQ(engine::valueForKey(castle, "height").asInt(), 24);
    EXPECT_EQ(engine::valueForKey(castle, "type").asString(), "building");
    EXPECT_EQ(engine::valueForKey(castle, "hp").asInt(), 20);  // own properties merged in

    engine::TMXObjectGroup* way = map->objectGroupNamed("way1");
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->propertyNamed("lane").asInt(), 1);
    // Fractional positions are cut to whole pixels before converting.
    const engine::ValueMap third = way->getObject("waypoint3");
    EXPECT_EQ(engine::valueForKey(third, "x").asInt(), 48);
    // The order matters. A y of 80.7 cut first gives 128 - 80 = 48, while converting first would
    // give 47.3 and then 47.
    EXPECT_EQ(engine::valueForKey(third, "y").asInt(), mapHeight - 80);
    ASSERT_NE(way->objectNamed("path"), nullptr);
    const engine::ValueVector& line = engine::valueForKey(*way->objectNamed("path"), "polylinePoints").asValueVector();
    ASSERT_EQ(line.size(), 3u);
    // TMX stores polyline points relative to their object, so negative coordinates are legitimate.
    EXPECT_EQ(line[2]["y"].asInt(), -3);

    // A group offset moves its objects.
    const engine::ValueMap start = map->objectGroupNamed("skill")->getObject("start_1");
    EXPECT_EQ(engine::valueForKey(start, "x").asInt(), 14);
    EXPECT_EQ(engine::valueForKey(start, "y").asInt(), mapHeight - 18 - 6);

    EXPECT_EQ(way->objectNamed("waypoint4"), nullptr);
    // The two lookups report a miss differently: objectNamed gives a null pointer, getObject an
    // empty map.
    EXPECT_TRUE(way->getObject("waypoint4").empty());
    EXPECT_EQ(map->objectGroupNamed("way2"), nullptr);
}

TEST_F(TMXMapInfoTest, UnreadableLayersAreLeftOutWithALogLine) {
    struct Case {
        const char* file;
        const char* layer;
        const char* logged;
    };
    // Each row names a file, the layer it loses and a piece of the reason logged. The short layer
    // supplies 19 tiles where 6 * 4 = 24 are needed.
    const Case cases[] = {
        {"map_wrong_encoding.tmx", "Background", "unknown encoding \"base32\""},
        {"map_wrong_compression.tmx", "Background", "unsupported compression \"lzma\""},
        {"map_short_layer.tmx", "short", "data too short: 19 of 24 tiles"},
        {"map_bad_csv.tmx", "Background", "bad CSV character"},
        {"map_broken_zlib.tmx", "garbled", "broken zlib data"},
    };
    for (const Case& c : cases) {
        // A new capture for each file keeps the count of one line below from including messages of
        // earlier cases.
        testsupport::LogCapture log;
        RefPtr<TMXMapInfo> map = TMXMapInfo::create(c.file);
        ASSERT_TRUE(map) << c.file;
        EXPECT_EQ(map->layerNamed(c.layer), nullptr) << c.file;
        EXPECT_NE(map->layerNamed("way1"), nullptr) << c.file;  // the rest still loads
        // Has to stop the test on failure: the last check prints lines()[0], which does not exist
        // when nothing was logged.
        ASSERT_EQ(log.lines().size(), 1u) << c.file;
        EXPECT_TRUE(log.contains(std::string("layer \"") + c.layer + "\" of " + c.file + " left out")) << c.file;
        EXPECT_TRUE(log.contains(c.logged)) << c.file << ": " << log.lines()[0];
    }
}

TEST_F(TMXMapInfoTest, UnreadableMapsGiveNull) {
    struct Case {
        const char* file;
        const char* logged;
    };
    // The failures come from different stages: reading the file, parsing the XML, finding the map
    // element and checking its size.
    const Case cases[] = {
        {"map_truncated.tmx", "not well-formed XML in map_truncated.tmx"},
        {"map_no_size.tmx", "bad map size in map_no_size.tmx"},
        {"no_such_map.tmx", "cannot read file: no_such_map.tmx"},
        {"values.plist", "no <map> element in values.plist"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(TMXMapInfo::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(log.contains(c.logged)) << c.file;
    }
    testsupport::LogCapture log;
    EXPECT_EQ(TMXMapInfo::createWithXML("", ""), nullptr);
    // The sizes are valid here, so the orientation is the only reason left for refusing the map.
    EXPECT_EQ(
        TMXMapInfo::createWithXML("<map orientation='round' width='1' height='1' tilewidth='1' tileheight='1'/>", ""),
        nullptr);
    EXPECT_TRUE(log.contains("unknown orientation"));
}

TEST_F(TMXMapInfoTest, HugeDeclaredSizesDoNotAllocate) {
    testsupport::LogCapture log;
    // The product is 4e18 tiles, far beyond 32 bits, and the data holds a single tile. The size
    // has to be refused before any storage is reserved for it.
    const std::string xml =
        "<map width='2000000000' height='2000000000' tilewidth='32' tileheight='32'>"
        "<layer name='L' width='2000000000' height='2000000000'><data encoding='csv'>1</data></layer></map>";
    EXPECT_EQ(TMXMapInfo::createWithXML(xml, ""), nullptr);
    // Here the map itself is a valid 2 by 2 and only the layer claims 100000 * 100000 = 1e10
    // tiles, so the map is built and the layer is left out.
    const std::string layerOnly =
        "<map width='2' height='2' tilewidth='32' tileheight='32'>"
        "<layer name='L' width='100000' height='100000'><data encoding='csv'>1</data></layer></map>";
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(layerOnly, "");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layerNamed("L"), nullptr);
    EXPECT_TRUE(log.contains("bad size 100000x100000"));
}

}  // namespace
