#pragma once

#include <vector>

#include "game/battle/stage/m_enemyData.h"

// One "wave%d" section of a stage file.
struct m_waveData {
    int conut = 0;
    int t_conut = 0;  // number of entries
    float w_time = 0.0f;
    std::vector<m_enemyData> enemies;
};
