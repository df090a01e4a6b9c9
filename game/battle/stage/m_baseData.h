#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/stage/m_waveData.h"

// Stage base data; also the running battle's money, health and wave counters.
struct m_baseData {
    int money = 0;
    int health = 0;
    int startCount = 0;
    int FileType = 0;
    int endCount = 0;
    int waveCount = 0;
    int currentWave = 0;
    int level = 0;
    int arrowTowerMax = 0;
    int poisonTowerMax = 0;
    int trebuchetTowerMax = 0;
    int hammerTowerMax = 0;
    int bossID = 0;
    std::vector<int> enemyIds;  // distinct, in order of first appearance
    std::vector<engine::Point> startPoints;
    std::vector<engine::Point> endPoints;
    std::vector<m_waveData> waves;
};
