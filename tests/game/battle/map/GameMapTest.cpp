#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Layer.h"
#include "game/battle/map/AStar.h"
#include "game/battle/map/GameMap.h"
#include "game/core/app/DataModel.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

using engine::Point;

namespace {

using XY = std::pair<float, float>;

std::vector<XY> xy(const std::vector<Point>& points) {
    std::vector<XY> out;
    for (const Point& p : points) out.emplace_back(p.x, p.y);
    return out;
}

XY xy(const Point& p) { return {p.x, p.y}; }

Point tile(int column, int row) { return Point(static_cast<float>(column), static_cast<float>(row)); }

// Battle-layer centre of a tile of the 12 x 8 fixture (16-pixel tiles).
XY centre(int column, int row) { return {(column * 16.0f + 8.0f) * 2.0f, ((8 - row - 1) * 16.0f + 8.0f) * 2.0f}; }

class GameMapTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override {
        EngineTestFixture::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/maps/");
        files->setSearchPaths({});
        DataModel::getModel()->reset();
    }
    void TearDown() override {
        GameMap::onDelete();
        DataModel::getModel()->reset();
        engine::AutoreleasePool::getInstance()->drain();
        engine::FileUtils::getInstance()->setResourceRoot(m_savedRoot);
        engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
        EngineTestFixture::TearDown();
    }

    GameMap* load(const char* file = "battle_map.tmx") {
        GameMap* map = GameMap::gameMapWithTMXFile(file);
        EXPECT_NE(map, nullptr) << file;
        return map;
    }

    static DataModel* model() { return DataModel::getModel(); }

    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

TEST_F(GameMapTest, LoadingFindsTheLayersAndHidesThem) {
    GameMap* map = load();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(GameMap::_gameMap, map);
    EXPECT_EQ(map->getReferenceCount(), 1u);  // owned by _gameMap, not autoreleased

    ASSERT_NE(map->getBackgroundLayer(), nullptr);
    EXPECT_EQ(map->getBackgroundLayer()->getLayerName(), "Background");
    ASSERT_NE(map->getHeroWaypointLayer(), nullptr);
    EXPECT_EQ(map->getHeroWaypointLayer()->getLayerName(), "heroWaypointLayer");
    ASSERT_NE(map->getBuildableLayer(), nullptr);
    EXPECT_EQ(map->getBuildableLayer()->getLayerName(), "buildableLayer");

    // way1 and way2; way4 is not reached past the missing way3.
    const auto& ways = map->getWayLayers();
    ASSERT_EQ(ways.size(), 3u);
    EXPECT_EQ(ways.at(0), map->getBackgroundLayer());
    EXPECT_EQ(ways.at(1)->getLayerName(), "way1");
    EXPECT_EQ(ways.at(2)->getLayerName(), "way2");
    EXPECT_FALSE(ways.at(0)->isVisible());
    EXPECT_FALSE(ways.at(1)->isVisible());
    EXPECT_FALSE(ways.at(2)->isVisible());
    EXPECT_TRUE(map->getHeroWaypointLayer()->isVisible());
    EXPECT_TRUE(map->layerNamed("way4")->isVisible());

    EXPECT_EQ(xy(map->getPosition()), XY(0, 0));
    EXPECT_EQ(map->getScale(), 1.0f);
}

TEST_F(GameMapTest, ListsWrittenIntoTheDataModel) {
    // Left over from an earlier battle: every list starts over.
    model()->pathStarts = {Point(1, 1)};
    model()->skillPoints = {Point(2, 2)};
    model()->lanes[7] = {Point(3, 3)};
    model()->roads = {{Point(4, 4)}};

    GameMap* map = load();
    ASSERT_NE(map, nullptr);

    // Object y in the file counts down from the top; the map's 128 pixels up.
    EXPECT_EQ(xy(model()->castlePoint), XY(184, 120));
    // Map pixels; start_4 is past the gap at start_3.
    EXPECT_EQ(xy(model()->pathStarts), (std::vector<XY>{{8, 104}, {136, 72}}));
    // Doubled; skill4 past the gap.
    EXPECT_EQ(xy(model()->skillPoints), (std::vector<XY>{{80, 176}, {144, 208}}));
    // Map pixels; buildable5 past the gap.
    EXPECT_EQ(xy(map->findTheBuildAndRecords()), (std::vector<XY>{{32, 80}, {96, 96}, {160, 32}}));

    // Lanes wait for the battle layer's call.
    EXPECT_EQ(model()->lanes.size(), 1u);
    map->getWaypoint();
    ASSERT_EQ(model()->lanes.size(), 2u) << "way groups 1, 2 and 4: lanes 1 and 2 only";
    // waypoint6 past the gap at 5; the file order of the objects does not matter.
    EXPECT_EQ(xy(model()->lanes.at(1)), (std::vector<XY>{{16, 208}, {144, 208}, {144, 144}, {272, 144}}));
    EXPECT_EQ(xy(model()->lanes.at(2)), (std::vector<XY>{{272, 144}, {20, 236}, {368, 80}}));

    map->getRoad();
    ASSERT_EQ(model()->roads.size(), 2u) << "road_3_1 is missing";
    EXPECT_EQ(xy(model()->roads[0]), (std::vector<XY>{{8, 104}, {72, 104}, {72, 72}}));
    EXPECT_EQ(xy(model()->roads[1]), (std::vector<XY>{{136, 72}, {184, 40}}));
}

TEST_F(GameMapTest, LanesFromTheWayLayersTiles) {
    GameMap* map = load();
    ASSERT_NE(map, nullptr);
    map->getAStarWaypoint();
    // Start tile first, then every step; lower-left corners in map pixels.
    // Lane 1 goes round both corners, never across them.
    EXPECT_EQ(xy(model()->lanes.at(1)), (std::vector<XY>{{0, 96},
                                                         {16, 96},
                                                         {32, 96},
                                                         {48, 96},
                                                         {64, 96},
                                                         {64, 80},
                                                         {64, 64},
                                                         {80, 64},
                                                         {96, 64},
                                                         {112, 64},
                                                         {128, 64}}));
    EXPECT_EQ(xy(model()->lanes.at(2)),
              (std::vector<XY>{{128, 64}, {128, 48}, {128, 32}, {144, 32}, {160, 32}, {176, 32}}));
}

TEST_F(GameMapTest, ConversionsAtTheEdges) {
    GameMap* map = load();
    ASSERT_NE(map, nullptr);

    struct Case {
        Point point;
        XY tile;
    };
    const std::vector<Case> toTile = {
        {Point(0.5f, 127.5f), {0, 0}},   // top-left pixel
        {Point(191.5f, 0.5f), {11, 7}},  // bottom-right pixel
        {Point(16.0f, 112.0f), {1, 1}},  // on a tile corner
        {Point(15.9f, 112.1f), {0, 0}},
        {Point(0.0f, 0.0f), {0, 8}},      // the bottom edge itself is one row below the map
        {Point(0.0f, 128.0f), {0, 0}},    // the top edge is row 0
        {Point(192.0f, 64.0f), {12, 4}},  // the right edge is one column beyond
        {Point(-10.0f, 140.0f), {0, 0}},  // truncated toward zero
        {Point(-20.0f, 150.0f), {-1, -1}},
        {Point(1.0e9f, -1.0e9f), {12, 8}},  // far off: one tile beyond, no overflow
        {Point(-1.0e9f, 1.0e9f), {-1, -1}},
        {Point(std::numeric_limits<float>::quiet_NaN(), 10.0f), {-1, 7}},
    };
    for (const Case& c : toTile) {
        EXPECT_EQ(xy(map->tileCoordForPosition(c.point)), c.tile) << c.point.x << ", " << c.point.y;
    }

    EXPECT_EQ(xy(map->positionForTileCoord(tile(0, 0))), XY(0, 112));
    EXPECT_EQ(xy(map->positionForTileCoord(tile(11, 7))), XY(176, 0));
    EXPECT_EQ(xy(map->positionForTileCoord(tile(3, 5))), XY(48, 32));
    // Back and forth for every tile: the lower-left corner lies in the tile
    // below it (rows count from the top), the centre in the tile itself.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 12; ++column) {
            const Point corner = map->positionForTileCoord(tile(column, row));
            EXPECT_EQ(xy(map->tileCoordForPosition(Point(corner.x + 8, corner.y + 8))), XY(float(column), float(row)));
        }
    }

    // A layer point is halved first (the battle layer shows the map at x2).
    const Point layerPoint(300.0f, 100.0f);
    EXPECT_EQ(xy(map->tileCoordForPosition(Point(layerPoint.x / 2, layerPoint.y / 2))), XY(9, 4));
}

TEST_F(GameMapTest, TileLookupsOnAndOffTheMap) {
    GameMap* map = load();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getWaypoinLayertGid(tile(0, 1), kHeroWaypointType), 1u);
    EXPECT_EQ(map->getWaypoinLayertGid(tile(0, 0), kHeroWaypointType), 2u);
    EXPECT_EQ(map->getWaypoinLayertGid(tile(11, 7), kHeroWaypointType), 1u);
    EXPECT_EQ(map->getWaypoinLayertGid(tile(0, 1), 3), 9999u);
    EXPECT_EQ(map->propertiesForGID(9999), nullptr);
    // Off the map (the bottom edge's row 8, column 12, -1): no tile, no properties.
    for (const Point& off : {tile(0, 8), tile(12, 0), tile(-1, 3), tile(3, -1)}) {
        EXPECT_EQ(map->getWaypoinLayertGid(off, kHeroWaypointType), 0u);
    }
    EXPECT_EQ(map->propertiesForGID(0), nullptr);
    // The road's value is 1; the marked tile carries 0.
    EXPECT_EQ(engine::valueForKey(*map->propertiesForGID(1), "waypoint").asInt(), 1);
    EXPECT_EQ(engine::valueForKey(*map->propertiesForGID(3), "waypoint").asInt(), 0);
}

TEST_F(GameMapTest, HeroPathOnTheFixture) {
    GameMap* map = load();
    ASSERT_NE(map, nullptr);

    // Along the road; the start tile is left out, the target comes last. The
    // target carries "waypoint" 0, which counts as walkable here.
    map->getMapWaypoint(tile(0, 1), tile(9, 3), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathFound);
    const std::vector<XY> road = {centre(1, 1), centre(2, 1), centre(3, 1), centre(4, 1), centre(4, 2), centre(4, 3),
                                  centre(5, 3), centre(6, 3), centre(7, 3), centre(8, 3), centre(9, 3)};
    EXPECT_EQ(xy(model()->heroPath), road);

    // Grass next to it: blocked, the same path again.
    map->getMapWaypoint(tile(0, 1), tile(10, 3), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathNonexistent);
    EXPECT_EQ(xy(model()->heroPath), road);

    // Adjacent walkable tile: one point.
    map->getMapWaypoint(tile(0, 1), tile(1, 1), kHeroWaypointType);
    EXPECT_EQ(xy(model()->heroPath), (std::vector<XY>{centre(1, 1)}));

    // Diagonal neighbours with a blocked shared edge cell: round the corner.
    map->getMapWaypoint(tile(4, 2), tile(5, 3), kHeroWaypointType);
    EXPECT_EQ(xy(model()->heroPath), (std::vector<XY>{centre(4, 3), centre(5, 3)}));

    // Blocked target: status 2 and the previous search's path again.
    map->getMapWaypoint(tile(0, 1), tile(0, 0), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathNonexistent);
    EXPECT_EQ(xy(model()->heroPath), (std::vector<XY>{centre(4, 3), centre(5, 3)}));

    // An open tile nobody can reach: the path empties.
    map->getMapWaypoint(tile(0, 1), tile(1, 5), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathNonexistent);
    EXPECT_TRUE(model()->heroPath.empty());

    // Any type but 6 reads no properties: every tile blocked.
    map->getMapWaypoint(tile(0, 1), tile(1, 1), 2);
    EXPECT_EQ(pathStatus[1], kPathNonexistent);

    // The grid beyond the 12 x 8 map is blocked.
    EXPECT_EQ(walkability[1][12], kBlocked);
    EXPECT_EQ(walkability[8][0], kBlocked);
}

TEST_F(GameMapTest, TilesOffTheMapOrGridAreRefusedQuietly) {
    GameMap* map = load();
    ASSERT_NE(map, nullptr);
    map->getMapWaypoint(tile(0, 1), tile(2, 1), kHeroWaypointType);
    const std::vector<XY> before = xy(model()->heroPath);
    ASSERT_EQ(before.size(), 2u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Point& target :
         {tile(-1, 1), tile(0, 40), tile(60, 0), tile(1000000, 5), Point(nan, nan), Point(3.0e9f, -3.0e9f)}) {
        map->getMapWaypoint(tile(0, 1), target, kHeroWaypointType);
        EXPECT_EQ(pathStatus[1], kPathNonexistent);
        EXPECT_EQ(xy(model()->heroPath), before);
    }
    // A start tile just off the bottom edge (what the point y = 0 gives) reaches in.
    map->getMapWaypoint(map->tileCoordForPosition(Point(2, 0)), tile(0, 7), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathFound);
    EXPECT_EQ(xy(model()->heroPath), (std::vector<XY>{centre(0, 7)}));
}

TEST_F(GameMapTest, MapLargerThanTheSearchGrid) {
    GameMap* map = load("wide_map.tmx");
    ASSERT_NE(map, nullptr);
    // 70 x 45 tiles of 8 px: a road along row 2 and down column 5.
    map->getMapWaypoint(tile(0, 2), tile(59, 2), kHeroWaypointType);
    ASSERT_EQ(pathStatus[1], kPathFound);
    ASSERT_EQ(model()->heroPath.size(), 59u);
    EXPECT_EQ(xy(model()->heroPath.back()), XY((59 * 8 + 4) * 2.0f, ((45 - 2 - 1) * 8 + 4) * 2.0f));

    map->getMapWaypoint(tile(5, 2), tile(5, 39), kHeroWaypointType);
    ASSERT_EQ(pathStatus[1], kPathFound);
    EXPECT_EQ(model()->heroPath.size(), 37u);

    // Road tiles beyond the grid's 60 columns and 40 rows are out of reach.
    const std::vector<Point> before = model()->heroPath;
    map->getMapWaypoint(tile(0, 2), tile(65, 2), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathNonexistent);
    map->getMapWaypoint(tile(5, 2), tile(5, 42), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathNonexistent);
    EXPECT_EQ(xy(model()->heroPath), xy(before));
    EXPECT_EQ(walkability[2][59], kWalkable);
    EXPECT_EQ(walkability[39][5], kWalkable);

    // Its tile conversions are not bounded by the grid.
    EXPECT_EQ(xy(map->tileCoordForPosition(Point(69 * 8 + 1, 1))), XY(69, 44));
    EXPECT_EQ(xy(map->positionForTileCoord(tile(69, 44))), XY(552, 0));
}

TEST_F(GameMapTest, MissingLayersAndGroupsLeaveEmptyLists) {
    model()->castlePoint = Point(5, 5);
    model()->pathStarts = {Point(1, 1)};
    model()->skillPoints = {Point(2, 2)};
    model()->lanes[1] = {Point(3, 3)};
    model()->roads = {{Point(4, 4)}};
    model()->heroPath = {Point(6, 6)};
    testsupport::LogCapture log;

    GameMap* map = load("bare_map.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(log.contains("GameMap: no object \"end\" in group \"objects\""));
    EXPECT_EQ(map->getBackgroundLayer(), nullptr);
    EXPECT_EQ(map->getHeroWaypointLayer(), nullptr);
    EXPECT_EQ(map->getBuildableLayer(), nullptr);
    EXPECT_EQ(map->getWayLayers().size(), 1u);
    EXPECT_EQ(map->getWayLayers().at(0), nullptr);

    EXPECT_EQ(xy(model()->castlePoint), XY(0, 0));
    EXPECT_TRUE(model()->pathStarts.empty());
    EXPECT_TRUE(model()->skillPoints.empty());
    EXPECT_TRUE(map->findTheBuildAndRecords().empty());
    map->getWaypoint();
    EXPECT_TRUE(model()->lanes.empty());
    map->getRoad();
    EXPECT_TRUE(model()->roads.empty());
    map->getAStarWaypoint();
    EXPECT_TRUE(model()->lanes.empty());

    // No Background layer: every tile is blocked and nothing is read.
    EXPECT_EQ(map->getWaypoinLayertGid(tile(1, 1), kHeroWaypointType), 0u);
    map->getMapWaypoint(tile(0, 0), tile(1, 0), kHeroWaypointType);
    EXPECT_EQ(pathStatus[1], kPathNonexistent);
}

TEST_F(GameMapTest, OneMapAtATimeAndItsLifetime) {
    GameMap* map = load();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(load("wide_map.tmx"), map) << "the same object is reloaded";
    EXPECT_EQ(map->getMapSize().width, 70.0f);

    // The battle layer holds it as child 99; it goes when the layer removes it
    // and onDelete runs, whatever the order of the autorelease pool.
    engine::Layer* layer = engine::Layer::create();
    layer->addChild(map, 0, 99);
    layer->removeChildByTag(99, true);
    GameMap::onDelete();
    EXPECT_EQ(GameMap::_gameMap, nullptr);
    engine::AutoreleasePool::getInstance()->drain();

    // A map that cannot be read: null, logged, no map left behind.
    testsupport::LogCapture log;
    EXPECT_EQ(GameMap::gameMapWithTMXFile("map_9_9.tmx"), nullptr);
    EXPECT_TRUE(log.contains("GameMap: cannot load map map_9_9.tmx"));
    EXPECT_EQ(GameMap::_gameMap, nullptr);

    // A fresh map gets fresh path banks.
    map = load();
    ASSERT_NE(map, nullptr);
    map->getMapWaypoint(tile(0, 1), tile(1, 1), kHeroWaypointType);
    EXPECT_EQ(model()->heroPath.size(), 1u);
    EXPECT_EQ(map->updataMap("map_1_1.tmx"), 0);
    map->clearWaypointList(1);
}

}  // namespace
