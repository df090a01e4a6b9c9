#include "game/battle/towers/Tower.h"

#include "engine/base/Log.h"

void Tower::setClosestEnemy(Enemy* enemy) {
    if (enemy) engine::log("Tower::setClosestEnemy: not built yet");
    m_closestEnemy = enemy;
}
