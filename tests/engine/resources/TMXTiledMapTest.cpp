/*
 * Checks the node side of TMX maps: a TMXTiledMap parses a file and builds one child TMXLayer per
 * readable layer, which can then be queried, edited, hidden or removed like other nodes. Edits go
 * to the layer node and leave the parsed map data as it was. The tests also cover a subclass built
 * through the virtual init, the map's life in a running scene, and maps that cannot be loaded.
 * Maps are kept in a RefPtr because the pool would otherwise release them when it is drained.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/resources/TMXTiledMap.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using engine::RefPtr;
using engine::TMXLayer;
using engine::TMXTiledMap;

class TMXTiledMapTest : public restest::ResourceTest {
protected:
    // The director is one shared instance, so a scene left by another test would still be there
    // without this reset.
    void SetUp() override {
        restest::ResourceTest::SetUp();
        engine::Director::getInstance()->reset();
    }
    void TearDown() override {
        // Runs before the base class tears down, so nodes still held by the director are released
        // while the resource environment exists.
        engine::Director::getInstance()->reset();
        restest::ResourceTest::TearDown();
    }
};

// The battle map's shape: a map subclass that looks its layers up once built.
class FieldMap : public TMXTiledMap {
public:
    // Creation in two steps: construct, then init. A failed init leaves the object with its
    // creator alone, so it is deleted directly. On success the creation reference goes to the
    // pool, and a caller that keeps the map has to retain it.
    static FieldMap* createField(const std::string& file) {
        auto* map = new FieldMap();
        if (!map->initWithTMXFile(file)) {
            delete map;
            return nullptr;
        }
        map->autorelease();
        return map;
    }
    // The base init has to come first because it creates the layer nodes; before it, the lookup
    // would find nothing. If it fails, background stays null.
    bool initWithTMXFile(const std::string& file) override {
        if (!TMXTiledMap::initWithTMXFile(file)) return false;
        background = layerNamed("Background");
        return true;
    }
    std::string getClassName() const override { return "FieldMap"; }
    // Borrowed, not retained: the layer belongs to the map as its child.
    TMXLayer* background = nullptr;
};

TEST_F(TMXTiledMapTest, LayersAreChildNodesWithTheirTiles) {
    RefPtr<TMXTiledMap> map = TMXTiledMap::create("map_gzip.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), engine::Size(6, 4));
    EXPECT_EQ(map->getTileSize(), engine::Size(32, 32));
    // 6 * 32 by 4 * 32 pixels.
    EXPECT_EQ(map->getContentSize(), engine::Size(192, 128));
    EXPECT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->describeExtra(), "map_gzip.tmx");

    TMXLayer* background = map->layerNamed("Background");
    TMXLayer* way = map->layerNamed("way1");
    ASSERT_TRUE(background && way);
    // A layer's tag is its position in the file's layer order, starting at 0.
    EXPECT_EQ(map->getChildByTag(0), background);
    EXPECT_EQ(map->getChildByTag(1), way);
    EXPECT_EQ(background->getLayerName(), "Background");
    EXPECT_EQ(background->getClassName(), "TMXLayer");
    EXPECT_TRUE(background->isVisible());
    EXPECT_FALSE(way->isVisible());
    // The file's 0.5 becomes 0.5 * 255 = 127.5, rounded up to 128.
    EXPECT_EQ(way->getOpacity(), 128);
    EXPECT_EQ(background->getLayerSize(), engine::Size(6, 4));
    EXPECT_EQ(background->getTileSet()->name, "ground");
    EXPECT_EQ(way->getTileSet()->name, "marks");  // its first tile is GID 7
    EXPECT_EQ(background->propertyNamed("kind").asString(), "road");
    EXPECT_EQ(map->layerNamed("heroWaypointLayer"), nullptr);

    EXPECT_EQ(background->tileGIDAt(Point(1, 0)), 2u);
    uint32_t flags = 0;
    EXPECT_EQ(background->tileGIDAt(Point(0, 2), &flags), 5u);
    EXPECT_EQ(flags, uint32_t(engine::kTMXTileHorizontalFlag));
    // Cell (3, 2) holds GID 2, whose tile has the waypoint property. Cell (0, 0) holds GID 1,
    // which has no properties and so gives null.
    const uint32_t road = background->tileGIDAt(3, 2);
    ASSERT_NE(map->propertiesForGID(road), nullptr);
    EXPECT_EQ(engine::valueForKey(*map->propertiesForGID(road), "waypoint").asInt(), 1);
    EXPECT_EQ(map->propertiesForGID(background->tileGIDAt(0, 0)), nullptr);
    EXPECT_EQ(map->propertyNamed("title").asString(), "test field");

    // Lower-left corner of a tile, y up.
    EXPECT_EQ(background->positionAt(Point(0, 0)), Point(0, 96));
    // Rows count from the top and positions from the bottom: row 0 gives (4 - 1 - 0) * 32 = 96,
    // and row 3 gives 0. Column 5 gives 5 * 32 = 160.
    EXPECT_EQ(background->positionAt(Point(5, 3)), Point(160, 0));

    const engine::ValueMap* end = map->objectGroupNamed("objects")->objectNamed("end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(engine::valueForKey(*end, "y").asInt(), 96);
    EXPECT_EQ(map->objectGroupNamed("buildable"), nullptr);
    EXPECT_EQ(map->getObjectGroups().size(), 3u);
}

TEST_F(TMXTiledMapTest, LookupsOutsideTheLayerGiveZeroAndWritesAreIgnored) {
    RefPtr<TMXTiledMap> map = TMXTiledMap::create("map_csv.tmx");
    ASSERT_TRUE(map);
    TMXLayer* layer = map->layerNamed("Background");
    ASSERT_NE(layer, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The range has to be checked on the floats, before converting to int. -0.5 would be cut to 0
    // and hit the first column, and converting NaN, infinity or 1e20 to int is undefined. NaN also
    // fails every ordered comparison, so a test such as x < 0 || x >= width would let it through.
    const Point outside[] = {{-0.5f, 0}, {0, -0.5f}, {-1, -1}, {6, 0},    {0, 4},        {5.999f, 4.0f},
                             {nan, 0},   {0, nan},   {inf, 0}, {-inf, 2}, {1e20f, 1e20f}};
    for (const Point& p : outside) {
        uint32_t flags = 7;
        EXPECT_EQ(layer->tileGIDAt(p, &flags), 0u) << p.x << "," << p.y;
        EXPECT_EQ(flags, 0u);
        layer->setTileGID(3, p);  // must not write anywhere
    }
    EXPECT_EQ(layer->tileGIDAt(-1, 0), 0u);
    EXPECT_EQ(layer->tileGIDAt(Point(5.999f, 3.5f)), 0u);  // the empty corner cell
    EXPECT_EQ(layer->tileGIDAt(Point(4.5f, 3.9f)), 6u);    // a fraction stays in its cell

    // GID and flip bits are passed separately and come back separately.
    layer->setTileGID(8, Point(5, 3), engine::kTMXTileVerticalFlag);
    uint32_t flags = 0;
    EXPECT_EQ(layer->tileGIDAt(5, 3, &flags), 8u);
    EXPECT_EQ(flags, uint32_t(engine::kTMXTileVerticalFlag));
    // Removing a tile writes GID 0, the value of an empty cell.
    layer->removeTileAt(Point(5, 3));
    EXPECT_EQ(layer->tileGIDAt(5, 3), 0u);
    // The map's file data is not changed by edits on the node.
    EXPECT_EQ(map->getMapInfo()->layerNamed("Background")->tileGIDAt(5, 3), 0u);
    EXPECT_EQ(map->getMapInfo()->layerNamed("Background")->tileGIDAt(0, 0), 1u);
}

TEST_F(TMXTiledMapTest, ASubclassBuildsThroughInit) {
    RefPtr<FieldMap> map = FieldMap::createField("map_zlib.tmx");
    ASSERT_TRUE(map);
    ASSERT_NE(map->background, nullptr);
    EXPECT_EQ(map->background->tileGIDAt(3, 3), 2u);
    EXPECT_EQ(map->getClassName(), "FieldMap");

    // In a running scene, at the origin, with its layers hidden as the battle does.
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(map.get(), 0, 99);
    engine::Director::getInstance()->runWithScene(scene);
    // Hiding a node does not stop it: the checks below expect the layers to be running yet
    // invisible.
    for (engine::Node* child : map->getChildren()) child->setVisible(false);
    engine::Director::getInstance()->mainLoop();
    EXPECT_TRUE(map->isRunning());
    EXPECT_TRUE(map->background->isRunning());
    EXPECT_FALSE(map->background->isVisible());
    // The scene drops its reference here. The RefPtr keeps the map alive, and with it the layers,
    // so the last lookup still works.
    scene->removeChildByTag(99);
    EXPECT_FALSE(map->isRunning());
    EXPECT_EQ(map->layerNamed("way1")->tileGIDAt(0, 1), 7u);
}

TEST_F(TMXTiledMapTest, BadMapsGiveNullAndBrokenLayersAreMissing) {
    {
        // The inner scope ends this capture before the second one begins.
        testsupport::LogCapture log;
        EXPECT_EQ(TMXTiledMap::create("map_truncated.tmx"), nullptr);
        EXPECT_EQ(FieldMap::createField("no_such.tmx"), nullptr);
        // Isometric is refused for being unsupported, not for being unknown, so the message
        // differs from that for a made-up orientation.
        EXPECT_EQ(TMXTiledMap::createWithXML(
                      "<map orientation='isometric' width='2' height='2' tilewidth='8' tileheight='8'/>", ""),
                  nullptr);
        EXPECT_TRUE(log.contains("not well-formed XML in map_truncated.tmx"));
        EXPECT_TRUE(log.contains("cannot read file: no_such.tmx"));
        EXPECT_TRUE(log.contains("only orthogonal maps are supported"));
    }
    testsupport::LogCapture log;
    RefPtr<TMXTiledMap> map = TMXTiledMap::create("map_short_layer.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layerNamed("short"), nullptr);
    // The layer that could not be read gets no node, not an empty one.
    EXPECT_EQ(map->getChildrenCount(), 2u);
    EXPECT_TRUE(log.contains("data too short"));
}

TEST_F(TMXTiledMapTest, AnEmptyLayerHasNoTilesetAndALayerTakenOutIsGone) {
    const std::string xml =
        "<map width='2' height='1' tilewidth='8' tileheight='8'>"
        "<tileset firstgid='1' name='t' tilewidth='8' tileheight='8'/>"
        "<layer name='empty' width='2' height='1'><data encoding='csv'>0,0</data></layer>"
        "<layer name='full' width='2' height='1' offsetx='4' offsety='6'><data encoding='csv'>1,1</data></layer>"
        "</map>";
    RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(xml, "");
    ASSERT_TRUE(map);
    ASSERT_NE(map->layerNamed("empty"), nullptr);
    // The tileset is picked from the layer's first tile that is not 0. This layer has none, so
    // callers have to expect null.
    EXPECT_EQ(map->layerNamed("empty")->getTileSet(), nullptr);
    TMXLayer* full = map->layerNamed("full");
    ASSERT_NE(full, nullptr);
    // The offset in the file points down, while node positions point up, so y changes its sign.
    EXPECT_EQ(full->getPosition(), Point(4, -6));
    full->removeFromParent();
    // The lookup must not return a stale pointer after the layer has left the map.
    EXPECT_EQ(map->layerNamed("full"), nullptr);
    // Lets go of references the pool still holds, so full must not be used after this line. The
    // map has to keep working with the layer gone.
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(map->layerNamed("empty")->tileGIDAt(0, 0), 0u);
}

}  // namespace
