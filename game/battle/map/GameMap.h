#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/resources/TMXLayer.h"
#include "engine/resources/TMXTiledMap.h"

// Which layer a path search reads its walkable tiles from.
typedef int WaypointType;
constexpr WaypointType kHeroWaypointType = 6;  // the Background layer

// The battlefield's tile map. Tiles and objects are in map pixels, half the
// battle layer's frame: a map point times 2 is a battle-layer point.
//
// One map at a time, held by _gameMap (not by autorelease): the battle layer
// adds it as a child and, when it goes, removes it and calls onDelete().
class GameMap : public engine::TMXTiledMap {
public:
    static GameMap* _gameMap;

    // Makes the map if there is none, loads the file into it and reads the
    // layers, skill points, castle point and path starts. Null (and no map)
    // when the file cannot be loaded.
    static GameMap* gameMapWithTMXFile(const char* file);
    // Deletes the map and clears _gameMap.
    static void onDelete();

    std::string getClassName() const override { return "GameMap"; }

    virtual engine::TMXLayer* getBackgroundLayer() const { return m_backgroundLayer; }
    virtual engine::TMXLayer* getBuildableLayer() const { return m_buildableLayer; }
    virtual engine::TMXLayer* getHeroWaypointLayer() const { return m_heroWaypointLayer; }

    // Looks up the named layers and the way layers, hides the way layers and
    // then the Background layer.
    void extraInit();
    // DataModel::castlePoint from "objects"/"end", DataModel::pathStarts from
    // "skill"/"start_%d" (map pixels).
    void getObjectsDate();
    // DataModel::skillPoints from "skill"/"skill%d", doubled.
    void getSkillPiont();
    // Points "buildable"/"buildable%d" in map pixels.
    std::vector<engine::Point> findTheBuildAndRecords() const;
    // DataModel::lanes: lane n from group "way%d", points "waypoint%d", doubled.
    void getWaypoint();
    // DataModel::roads from "road"/"road_%d_%d" (map pixels). The battle does not call it.
    void getRoad();
    // Lanes from the way layers' tile properties by A* (map pixels, lower-left
    // corners). The battle does not call it.
    void getAStarWaypoint();

    // Map point -> tile (x column, y row; rows count from the top). A point
    // off the map gives a tile off the map (at most one tile beyond an edge).
    engine::Point tileCoordForPosition(const engine::Point& position) const;
    // Lower-left corner of a tile in map pixels.
    engine::Point positionForTileCoord(const engine::Point& tileCoord) const;
    // GID of the tile in the layer of the type (Background for 6, 0 off the
    // layer); 9999 for every other type.
    uint32_t getWaypoinLayertGid(const engine::Point& tileCoord, WaypointType type) const;
    // The hero's path from tile to tile into DataModel::heroPath (tile centres
    // in battle-layer points; the start tile left out, the target last).
    void getMapWaypoint(const engine::Point& startTile, const engine::Point& targetTile, WaypointType type);

    int updataMap(const char* file);
    void clearWaypointList(int n);

    // Layer number -> tile layer: 0 Background, n "way%d".
    const std::map<int, engine::TMXLayer*>& getWayLayers() const { return m_wayLayers; }

protected:
    GameMap();
    ~GameMap() override;

private:
    // Object `name` of group `group` as a point; false when either is missing.
    bool objectPoint(const std::string& group, const std::string& name, engine::Point& out) const;
    // Points name(1), name(2), ... of a group up to the first missing one.
    template <typename Name>
    std::vector<engine::Point> numberedPoints(const std::string& group, Name&& name, int factor) const;
    bool tileHasProperty(engine::TMXLayer* layer, int row, int column, const char* key) const;

    engine::TMXLayer* m_backgroundLayer = nullptr;
    engine::TMXLayer* m_heroWaypointLayer = nullptr;
    engine::TMXLayer* m_buildableLayer = nullptr;
    std::map<int, engine::TMXLayer*> m_wayLayers;
};
