/*
 * Holds one wave's set-up record together with the spawn rate, enemy total, enemy and waypoint
 * that can be changed separately. It also carries a cursor into DataModel's shared wave list,
 * which is unrelated to the record held here.
 */
#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "game/core/records/game_data.h"

class Enemy;

// One wave of the battle set-up.
class Wave : public engine::Node {
public:
    static constexpr float kSpawnRate = 3.0f;

    static Wave* initWithCreep(const game_data::_class_wave& record);

    std::string getClassName() const override { return "Wave"; }

    virtual float getSpawnRate() const { return m_spawnRate; }
    virtual void setSpawnRate(float rate) { m_spawnRate = rate; }
    virtual int getTotalEnemy() const { return m_totalEnemy; }
    // Changes only this number; the count inside the stored record stays as it was.
    virtual void setTotalEnemy(int total) { m_totalEnemy = total; }
    virtual Enemy* getEnemyType() const { return m_enemyType; }
    virtual void setEnemyType(Enemy* enemy) { m_enemyType = enemy; }
    virtual engine::Node* getWaypoint() const { return m_waypoint; }
    virtual void setWaypoint(engine::Node* node) { m_waypoint = node; }
    // Returns a copy, so edits to it reach the wave only through setWaveData().
    virtual game_data::_class_wave getWaveData() const { return m_record; }
    virtual void setWaveData(const game_data::_class_wave& record) { m_record = record; }

    // The groups, without a copy.
    const game_data::_class_wave& waveData() const { return m_record; }

    // DataModel::waves at the wave's own index (null when there is none).
    Wave* getCurrentWave() const;
    // Advances the index, back to 0 after 2.
    Wave* getNextWave();

protected:
    Wave() = default;
    friend struct engine::Factory;

private:
    float m_spawnRate = kSpawnRate;
    int m_totalEnemy = 0;
    // Plain pointers, neither retained nor released here; whoever sets them keeps the objects
    // alive.
    Enemy* m_enemyType = nullptr;
    engine::Node* m_waypoint = nullptr;
    game_data::_class_wave m_record;
    // Cursor for getCurrentWave() and getNextWave(), not this wave's own number.
    int m_index = 0;
};
